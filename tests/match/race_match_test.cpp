// Whole Race matches, headless: the shared clock across holes and the order by total time.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/physics/collider.h"
#include "match/ball_magnet.h"
#include "match/ball_record_player.h"
#include "match_fixture.h"

using namespace golf;
using golf::testing::MatchFixture;
using golf::testing::TestEnvironment;
using S = golf::GameState;

namespace {

class RaceMatchTest : public MatchFixture {
 protected:
  RaceMatchTest() {
    // Start position 2 is the player's. Ann is quick, Bob slow on the first hole.
    env.AddRecords(0, {0.5f, 8, 9, 3, 4, 6}, {1, 5, 9, 2, 3, 4});
    for (int hole = 1; hole < 3; ++hole) env.AddRecords(hole, {2, 5, 9, 5, 5, 5}, {1, 2, 9, 2, 2, 2});
  }
};

TEST_F(RaceMatchTest, LaterHolesRunOnTheSharedClockAndTheOrderFollowsTotalTime) {
  Start(GameMode::Race);
  int timerUpdates = 0;
  subscriptions.Add(controller->TimerUpdated.Subscribe([&](int) { ++timerUpdates; }));

  // Hole 1: the player dawdles 4 s, so Ann is ahead on the clock and Bob behind.
  runner.Advance(4);
  HoleOut();
  // A Race hole ends when the player holes out, whatever the replays are doing.
  EXPECT_EQ(controller->State(), S::WaitingForLevelSwitch);
  EXPECT_TRUE(Opponent("Bob")->IsVisible());
  const float youAfterHole1 = controller->YouData()->TotalTime();
  EXPECT_NEAR(youAfterHole1, static_cast<float>(TimeOfLast(S::LevelFinished) - TimeOfLast(S::InProgress)), 0.05f);
  ASSERT_TRUE(WaitFor(S::WaitingForStart));
  const double setUp = TimeOfLast(S::LevelStarted);
  EXPECT_NEAR(setUp - TimeOfLast(S::WaitingForLevelSwitch), 2.4, 0.05);
  runner.Frame();

  // Shift = the player's total − the opponent's total so far − 3 s.
  struct Case {
    const char* name;
    float before;  // the opponent's time over hole 1
  } cases[] = {{"Ann", 0.5f}, {"Bob", 8}, {"Cid", 3}, {"Dan", 4}, {"Eve", 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Player* opponent = Opponent(c.name);
    ASSERT_NE(opponent, nullptr);
    const float shift = youAfterHole1 - c.before - 3;
    // Faster than the player by more than the start sequence: already on its way.
    EXPECT_EQ(opponent->IsVisible(), shift > 0);
  }
  // The slower ones appear at their start position when their own clock passes zero.
  std::map<std::string, double> shownAt;
  for (const auto& c : cases) {
    Player* opponent = Opponent(c.name);
    subscriptions.Add(opponent->recordPlayer->VisibilityChanged.Subscribe([&shownAt, name = std::string(c.name)](bool v) {
      if (v && !shownAt.count(name)) shownAt[name] = engine::Time::timeAsDouble();
    }));
  }
  runner.Advance(10);
  for (const auto& c : cases) {
    const float shift = youAfterHole1 - c.before - 3;
    if (shift > 0) continue;
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(shownAt.count(c.name));
    EXPECT_NEAR(shownAt[c.name] - setUp, -shift, 2.5 / 60);
  }

  ASSERT_TRUE(WaitFor(S::InProgress));
  HoleOut();
  // Hole 3 runs on the same clock: the totals over holes 1 and 2 decide.
  const float youAfterHole2 = controller->YouData()->TotalTime();
  ASSERT_TRUE(WaitFor(S::WaitingForStart));
  runner.Frame();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const float shift = youAfterHole2 - (c.before + Row(c.name)->PlayerRecords()[1]->GetLevelTime()) - 3;
    // Visible while its own clock is between zero and the end of its run.
    const float length = Row(c.name)->PlayerRecords()[2]->GetLevelTime();
    EXPECT_EQ(Opponent(c.name)->IsVisible(), shift > 0 && shift <= length);
    EXPECT_EQ(Opponent(c.name)->IsHoleReached(), shift > length);
  }
  ASSERT_TRUE(WaitFor(S::InProgress));
  HoleOut();
  EXPECT_EQ(controller->State(), S::WaitingForLevelSwitch);
  ASSERT_TRUE(WaitFor(S::None));
  runner.Advance(1);

  // No clock and no countdown in Race.
  EXPECT_EQ(timerUpdates, 0);
  EXPECT_EQ(Count("Countdown") + Count("Countdown_Zero"), 0);
  EXPECT_EQ(timeIsUp, 0);

  // The player's total is the sum of its three hole times.
  float sum = 0;
  for (const auto& call : analytics.calls) {
    if (call.what == "LevelFinished") sum += std::stof(call.time);
  }
  EXPECT_NEAR(controller->YouData()->TotalTime(), sum, 1e-3f);
  // Ann 4.5 s, the player about 5.5 s, Cid 13, Dan 14, Eve 16, Bob 18.
  std::vector<std::string> order;
  for (auto& row : controller->PlayerList()) order.push_back(row->PlayerName());
  EXPECT_EQ(order, (std::vector<std::string>{"Ann", "You", "Cid", "Dan", "Eve", "Bob"}));
  EXPECT_EQ(controller->PlayerPlace(), 2);
  ASSERT_EQ(service.calls.size(), 2u);
  EXPECT_EQ(service.calls[0].what, "Start");
  EXPECT_EQ(service.calls[0].mode, GameMode::Race);
  EXPECT_EQ(service.calls[1].what, "Finish");
  EXPECT_EQ(service.calls[1].mode, GameMode::Race);
  EXPECT_EQ(service.calls[1].place, 2);
  ASSERT_EQ(results.size(), 1u);
}

TEST_F(RaceMatchTest, OnlyTheCurrentHoleIsShownButEveryHoleStaysInTheScene) {
  Start(GameMode::Race);
  for (int round = 0; round < 2; ++round) {
    const auto& levels = course().Levels();
    for (int i = 0; i < course().LevelCount(); ++i) {
      const Level& level = *levels[static_cast<size_t>(i)];
      const bool current = i == course().CurrentLevelIndex();
      EXPECT_TRUE(level.gameObject().activeSelf());
      EXPECT_EQ(level.IsVisible(), current);
      EXPECT_EQ(level.colliders.front()->enabled(), current);
      EXPECT_EQ(level.magnets.front()->gameObject().activeSelf(), current);
      EXPECT_EQ(level.LevelVCamSettings()->activeSelf(), current);
    }
    HoleOut();
    ASSERT_TRUE(WaitFor(S::InProgress));
  }
}

}  // namespace
