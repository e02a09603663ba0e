// Whole Classic matches, headless: scripted shots against replay opponents.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/scene_manager.h"
#include "engine/input/input.h"
#include "model/profile.h"
#include "match/ball_record_player.h"
#include "match_fixture.h"

using namespace golf;
using golf::testing::MatchFixture;
using golf::testing::TestEnvironment;
using S = golf::GameState;

namespace {

// Per start position (the player's, 2, unused): replay lengths in seconds and strokes.
const std::vector<float> Seconds = {2, 3, 9, 4, 5, 6};
const std::vector<int> Turns = {1, 3, 9, 4, 2, 5};

class ClassicMatchTest : public MatchFixture {
 protected:
  ClassicMatchTest() {
    for (int hole = 0; hole < 3; ++hole) env.AddRecords(hole, Seconds, Turns);
  }
};

const std::vector<S> HoleStates = {S::LevelStarted, S::WaitingForStart, S::Start, S::InProgress, S::LevelFinished,
                                   S::WaitingForLevelSwitch};

TEST_F(ClassicMatchTest, AWholeMatchRunsThroughItsStatesAndEndsWithTheFinishCall) {
  Start(GameMode::Classic);
  // Loaded behind the cover, then revealed.
  ASSERT_GE(fader->Calls().size(), 2u);
  EXPECT_EQ(fader->Calls()[0].what, "SetColorScreen");
  EXPECT_EQ(fader->Calls()[1].what, "FadeIn");
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "GreenPark");
  ASSERT_EQ(service.calls.size(), 1u);
  EXPECT_EQ(service.calls[0].what, "Start");
  EXPECT_EQ(service.calls[0].course, "GreenPark");
  EXPECT_EQ(service.calls[0].mode, GameMode::Classic);
  EXPECT_EQ(analytics.calls.at(0).what, "MatchStarted");
  EXPECT_EQ(StateSequence(), (std::vector<S>{S::LevelStarted, S::WaitingForStart, S::Start, S::InProgress}));
  // Cut to the cup, 1 s hold, 2 s blend, then play.
  EXPECT_NEAR(TimeOfLast(S::InProgress) - TimeOfLast(S::LevelStarted), 3.0, 0.05);
  EXPECT_EQ(sounds, (std::vector<std::string>{"Start", "Go"}));
  ASSERT_EQ(placedAt.size(), 1u);
  EXPECT_LT(engine::Distance(placedAt[0], TestEnvironment::StartOf(HoleIndex(), 2)), 1e-4f);

  // Hole changes and the results happen behind the cover.
  std::vector<bool> coveredAt;
  subscriptions.Add(controller->LevelSwitched.Subscribe([&](int) { coveredAt.push_back(fader->IsCovered()); }));
  subscriptions.Add(controller->ResultsShown.Subscribe([&](SettingType, GameMode, int, int) {
    coveredAt.push_back(fader->IsCovered());
  }));

  // Hole 1 in two strokes, holes 2 and 3 in one.
  Shoot(0.1f);
  runner.Frame();
  RollToRest();
  for (int hole = 0; hole < 3; ++hole) {
    if (hole > 0) {
      const double switchFrom = TimeOfLast(S::WaitingForLevelSwitch);
      ASSERT_TRUE(WaitFor(S::InProgress));
      // 2 s, the cover, then the next hole behind it.
      EXPECT_NEAR(TimeOfLast(S::LevelStarted) - switchFrom, 2.4, 0.05);
    }
    const double playFrom = TimeOfLast(S::InProgress);
    HoleOut();
    ASSERT_EQ(holeResults.size(), static_cast<size_t>(hole + 1));
    EXPECT_EQ(holeResults.back().strokes, hole == 0 ? 2 : 1);
    EXPECT_FALSE(holeResults.back().timeIsUp);
    EXPECT_EQ(sounds.back(), "Hole");
    // The player holed out first: the table shows it among the holed-out rows.
    EXPECT_TRUE(controller->YouData()->IsHoleReached());
    // The longest replay (6 s) ends, then 2 s later the next hole or the results.
    ASSERT_TRUE(WaitFor(S::WaitingForLevelSwitch));
    EXPECT_NEAR(TimeOfLast(S::WaitingForLevelSwitch) - playFrom, 6.0, 0.1);
  }
  ASSERT_TRUE(WaitFor(S::None));
  runner.Advance(1);

  std::vector<S> expected;
  for (int hole = 0; hole < 3; ++hole) expected.insert(expected.end(), HoleStates.begin(), HoleStates.end());
  expected.insert(expected.end() - 1, S::SettingFinished);
  expected.push_back(S::None);
  EXPECT_EQ(StateSequence(), expected);
  EXPECT_EQ(switchedTo, (std::vector<int>{1, 2}));
  EXPECT_EQ(coveredAt, (std::vector<bool>{true, true, true}));
  EXPECT_FALSE(fader->IsCovered());

  // Final order: strokes, then time. Ann 3, the player 4, Dan 6, Bob 9, Cid 12, Eve 15.
  std::vector<std::string> order;
  for (auto& row : controller->PlayerList()) order.push_back(row->PlayerName());
  EXPECT_EQ(order, (std::vector<std::string>{"Ann", "You", "Dan", "Bob", "Cid", "Eve"}));
  EXPECT_EQ(controller->PlayerPlace(), 2);
  EXPECT_EQ(controller->YouData()->TotalTurns(), 4);
  ASSERT_EQ(service.calls.size(), 2u);
  EXPECT_EQ(service.calls[1].what, "Finish");
  EXPECT_EQ(service.calls[1].place, 2);
  EXPECT_EQ(service.calls[1].mode, GameMode::Classic);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].coins, 120);
  EXPECT_EQ(results[0].cups, 7);
  EXPECT_TRUE(controller->EnemyPlayers().empty());
  EXPECT_FALSE(controller->You()->gameObject().activeSelf());
  const auto& last = analytics.calls.back();
  EXPECT_EQ(last.what, "MatchFinished");
  EXPECT_EQ(last.place, 2);
  EXPECT_EQ(last.turns, 1);
  EXPECT_EQ(std::count_if(analytics.calls.begin(), analytics.calls.end(),
                          [](const auto& c) { return c.what == "LevelFinished"; }),
            3);
}

TEST_F(ClassicMatchTest, RowsNamesAndAvatarsStayWithTheirStartPositionsAcrossHoles) {
  Start(GameMode::Classic);
  const std::vector<std::string> names = {"Ann", "Bob", "You", "Cid", "Dan", "Eve"};
  const std::vector<int> avatarOf = {1, 2, 0, 3, 4, 5};
  const PlayerRows firstRows = controller->PlayerList();
  for (int hole = 0; hole < 3; ++hole) {
    if (hole > 0) {
      ASSERT_TRUE(WaitFor(S::InProgress));
    }
    const PlayerRows& rows = controller->PlayerList();
    ASSERT_EQ(rows.size(), 6u);
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i], firstRows[i]) << "a row was created on hole " << hole + 1;
      EXPECT_EQ(rows[i]->PlayerName(), names[i]);
      EXPECT_EQ(rows[i]->Avatar(), avatars[static_cast<size_t>(avatarOf[i])]);
      EXPECT_EQ(rows[i]->IsYou(), i == 2);
      // One record per hole set up, for the opponents only.
      EXPECT_EQ(rows[i]->PlayerRecords().size(), i == 2 ? 0u : static_cast<size_t>(hole + 1));
    }
    ASSERT_EQ(controller->EnemyPlayers().size(), 5u);
    for (size_t k = 0; k < 5; ++k) {
      const Player& enemy = *controller->EnemyPlayers()[k];
      EXPECT_EQ(enemy.PlayerName(), Names[k]);
      EXPECT_EQ(enemy.StartPositionIndex(), static_cast<int>(k < 2 ? k : k + 1));
      // Each plays the replay of its own start position.
      EXPECT_EQ(enemy.GetLevelRecord()->StartPositionIndex(), enemy.StartPositionIndex());
      EXPECT_EQ(enemy.GetLevelRecord()->LevelName(), course().CurrentLevelName());
    }
    HoleOut();
  }
}

TEST_F(ClassicMatchTest, StandingsShowTheHoledOutFirstAndRefreshOnlyForOpponentsAfterThePlayer) {
  Start(GameMode::Classic);
  // Ann (2 s) holes out before the player shoots: no refresh yet.
  runner.Advance(2.3);
  EXPECT_TRUE(Opponent("Ann")->IsHoleReached());
  EXPECT_TRUE(standings.empty());
  HoleOut();
  ASSERT_EQ(standings.size(), 1u);
  // Holed out: Ann (1 stroke) and the player (1); the others by strokes over earlier holes (0).
  std::vector<std::string> order;
  for (auto& row : standings[0].rows) order.push_back(row->PlayerName());
  EXPECT_EQ(order, (std::vector<std::string>{"Ann", "You", "Bob", "Cid", "Dan", "Eve"}));
  EXPECT_EQ(standings[0].place, 2);
  // The rows themselves stay in start-position order.
  EXPECT_EQ(controller->PlayerList()[2]->PlayerName(), "You");
  // Bob (3 s) holes out after the player: the table is shown again with him among the holed out.
  ASSERT_TRUE(runner.RunUntil([&] { return standings.size() == 2; }, 60 * 3));
  EXPECT_TRUE(standings[1].rows[2]->PlayerName() == "Bob" && standings[1].rows[2]->IsHoleReached());
  EXPECT_EQ(Count("Hole"), 1) << "opponents' cup sounds are the view's";
}

TEST_F(ClassicMatchTest, OutOfBoundsPutsTheBallBackWhereTheShotStarted) {
  Start(GameMode::Classic);
  const engine::Vector3 start = Ball().Rigidbody()->position();
  Shoot(1.0f, false);
  ASSERT_TRUE(runner.RunUntil([&] { return Count("Out") > 0; }, 60 * 5));
  EXPECT_EQ(Count("Out"), 1);
  EXPECT_LT(engine::Distance(Ball().Rigidbody()->position(), start), 1e-3f);
  EXPECT_EQ(controller->You()->Turns(), 1);
  HoleOut();
  EXPECT_EQ(holeResults.back().strokes, 2);
}

TEST_F(ClassicMatchTest, LeavingFromThePauseMenuEndsTheMatchWithoutAFinishCall) {
  for (S leaveIn : {S::WaitingForStart, S::InProgress, S::LevelFinished, S::WaitingForLevelSwitch}) {
    SCOPED_TRACE(static_cast<int>(leaveIn));
    if (controller) {
      engine::DestroyImmediate(&controller->gameObject());
      service.calls.clear();
      states.clear();
      lastState = S::None;
      subscriptions.Clear();
    }
    engine::Random::InitState(SeedForStartPosition(2));
    CreateController();
    controller->SetEnemyNames(Names);
    controller->StartCourse(SettingType::GreenPark, GameMode::Classic);
    ASSERT_TRUE(WaitFor(leaveIn == S::WaitingForStart ? S::WaitingForStart : S::InProgress));
    if (leaveIn == S::InProgress) {
      Shoot(0.1f);
      runner.Frames(3);
    } else if (leaveIn != S::WaitingForStart) {
      HoleOut();
      ASSERT_TRUE(WaitFor(leaveIn));
    }
    const size_t before = states.size();
    controller->OnExitClicked();
    EXPECT_EQ(StateSequence(before), (std::vector<S>{S::Leaved, S::None}));
    runner.Advance(10);
    // Nothing still running brings the match back.
    EXPECT_EQ(controller->State(), S::None);
    EXPECT_EQ(StateSequence(before), (std::vector<S>{S::Leaved, S::None}));
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "MainMenu");
    EXPECT_TRUE(controller->EnemyPlayers().empty());
    EXPECT_FALSE(controller->You()->gameObject().activeSelf());
    ASSERT_EQ(service.calls.size(), 1u);
    EXPECT_EQ(service.calls[0].what, "Start");
  }
}

TEST_F(ClassicMatchTest, SlowMotionTogglesOnTheTKeyAndStretchesTheMatchClock) {
  Start(GameMode::Classic);
  auto pressT = [&] {
    engine::Input::InjectKey(engine::KeyCode::T, true);
    runner.Frame();
    engine::Input::InjectKey(engine::KeyCode::T, false);
    runner.Frame();
  };
  pressT();
  EXPECT_TRUE(controller->SlowmoEnabled());
  EXPECT_NEAR(engine::Time::timeScale(), 0.1f, 1e-6f);
  const float before = controller->TimeLeft();
  runner.Advance(1);
  EXPECT_NEAR(before - controller->TimeLeft(), 0.1f, 0.02f);
  pressT();
  EXPECT_FALSE(controller->SlowmoEnabled());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(ClassicMatchTest, ThePlayersNameIsTheTranslationOfYouOnTheParticipantTheProfileAndTheRow) {
  Profile& profile = Profile::Instance();
  deps.profile = &profile;
  deps.translate = [](const std::string& term) { return term == "General/You" ? std::string("Du") : term; };
  Start(GameMode::Classic);
  EXPECT_EQ(controller->You()->PlayerName(), "Du");
  EXPECT_EQ(profile.Name, "Du");
  EXPECT_EQ(controller->YouData()->PlayerName(), "Du");
  // The player's ball follows the profile's skin.
  EXPECT_EQ(controller->You()->SkinProfile(), &profile);
  for (auto& enemy : controller->EnemyPlayers()) EXPECT_EQ(enemy->SkinProfile(), nullptr);
  profile.Name.clear();
}

TEST_F(ClassicMatchTest, TheLastPlayedHoleIsKeptAndTheAuthoringStepAddsItToTheReplays) {
  Start(GameMode::Classic);
  const std::string firstHole = course().CurrentLevelName();
  Shoot(0.1f);
  runner.Frame();
  RollToRest();
  HoleOut();
  ASSERT_TRUE(WaitFor(S::InProgress));
  const auto record = controller->LastLevelRecord();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->LevelName(), firstHole);
  EXPECT_EQ(record->StartPositionIndex(), 2);
  EXPECT_EQ(record->PlayerId(), "Guest_2");
  EXPECT_EQ(record->GetLevelTurns(), 2);
  EXPECT_EQ(record->GetGameMode(), GameMode::Classic);
  const size_t before = env.records->Find(firstHole)->size();
  controller->EditorSaveLevelRecord();
  EXPECT_EQ(env.records->Find(firstHole)->size(), before + 1);
  EXPECT_EQ(env.records->Find(firstHole)->back(), record);
  EXPECT_EQ(controller->LastLevelRecord(), nullptr);
}

// Holes nobody has recorded yet.
class UnrecordedMatchTest : public MatchFixture {};

TEST_F(UnrecordedMatchTest, OpponentsWithoutAReplayAreNamedButHiddenAndDoNotHoldUpTheHole) {
  Start(GameMode::Classic);
  ASSERT_EQ(controller->EnemyPlayers().size(), 5u);
  for (size_t k = 0; k < 5; ++k) {
    const Player& enemy = *controller->EnemyPlayers()[k];
    EXPECT_EQ(enemy.PlayerName(), Names[k]);
    EXPECT_FALSE(enemy.IsVisible());
    EXPECT_FALSE(enemy.BallPhysics->gameObject().activeSelf());
    EXPECT_EQ(enemy.GetLevelRecord(), nullptr);
  }
  ASSERT_EQ(controller->PlayerList().size(), 6u);
  for (auto& row : controller->PlayerList()) EXPECT_TRUE(row->PlayerRecords().empty());
  // With no replay to wait for, the hole is over as soon as the player holes out.
  HoleOut();
  runner.Frame();
  EXPECT_EQ(controller->State(), S::WaitingForLevelSwitch);
  EXPECT_EQ(course().LevelsPlayed(), 1);
}

// The Classic clock: a short limit so that the replays outlast it.
class ClassicTimeOutTest : public MatchFixture {
 protected:
  ClassicTimeOutTest() : MatchFixture(4) {
    for (int hole = 0; hole < 3; ++hole) env.AddRecords(hole, Seconds, Turns);
  }
};

TEST_F(ClassicTimeOutTest, TheTimeRunningOutFailsTheHoleWithOneMoreThanTheWorstOpponent) {
  Start(GameMode::Classic);
  const double playFrom = TimeOfLast(S::InProgress);
  Shoot(0.05f);  // played, but nowhere near the cup
  ASSERT_TRUE(WaitWhile(S::InProgress, 60 * 6));
  EXPECT_NEAR(engine::Time::timeAsDouble() - playFrom, 4.0, 0.05);
  // Failure count: the opponents' strokes on this hole are 1, 3, 4, 2, 5.
  ASSERT_EQ(holeResults.size(), 1u);
  EXPECT_TRUE(holeResults[0].timeIsUp);
  EXPECT_EQ(holeResults[0].strokes, 6);
  EXPECT_EQ(timeIsUp, 1);
  EXPECT_EQ(controller->You()->Turns(), 6);
  EXPECT_EQ(controller->LastLevelRecord(), nullptr);
  EXPECT_EQ(Count("Hole"), 0);
  EXPECT_TRUE(controller->YouData()->IsHoleReached());
  EXPECT_EQ(controller->YouData()->TotalTurns(), 6);
  // The recording keeps the stroke really played.
  EXPECT_EQ(controller->You()->GetLevelRecord()->GetLevelTurns(), 1);
  // The countdown: 3, 2, 1 and zero, once each.
  EXPECT_EQ(Count("Countdown"), 3);
  EXPECT_EQ(Count("Countdown_Zero"), 1);
  // The time ran out: the match moves on at once, though Dan's and Eve's replays still run.
  EXPECT_EQ(controller->State(), S::WaitingForLevelSwitch);
  EXPECT_TRUE(Opponent("Eve")->IsVisible());
}

TEST_F(ClassicTimeOutTest, AfterThePlayerHolesOutTheCountdownIsSilentUntilZero) {
  Start(GameMode::Classic);
  const double playFrom = TimeOfLast(S::InProgress);
  HoleOut();
  EXPECT_EQ(controller->State(), S::LevelFinished);
  // The replays (up to 6 s) outlast the 4 s: the time running out moves the match on.
  ASSERT_TRUE(WaitFor(S::WaitingForLevelSwitch));
  EXPECT_NEAR(TimeOfLast(S::WaitingForLevelSwitch) - playFrom, 4.0, 0.05);
  EXPECT_EQ(Count("Countdown"), 0);
  EXPECT_EQ(Count("Countdown_Zero"), 1);
  EXPECT_EQ(timeIsUp, 0);
  EXPECT_FALSE(holeResults[0].timeIsUp);
}

}  // namespace
