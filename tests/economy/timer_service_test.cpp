/*
 * Runs TimerService on a headless engine and checks its two countdowns, the ads ladder and the
 * free coins, as service time passes. The fixture fills the Profile and ConfigService singletons
 * before it creates the service, because the service works from both. Each test calls Init itself,
 * so it can still change the profile first. After that the tests only let frames run or announce a
 * profile change, and read the results.
 */
#include "economy/timer_service.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reactive_frame_streams.h"
#include "model/config_service.h"
#include "model/golf_web_config_data.h"
#include "model/profile.h"

namespace {
using golf::Profile;
using golf::TimerService;

// Takes the value of the Timers section alone and wraps it, so {"AdsLadder": 60} is applied as
// {"Timers": {"AdsLadder": 60}}.
void ConfigureLadder(const std::string& timers) {
  golf::ConfigService::Instance().Apply(
      golf::GolfWebConfigData::LoadFromJObject(nlohmann::json::parse("{\"Timers\": " + timers + "}")));
}

class TimerServiceTest : public ::testing::Test {
 protected:
  TimerServiceTest() {
    Profile& p = Profile::Instance();
    // Two seconds before 7200, which is 2 × 3600 and so starts ladder period 2. The free coins
    // fall due five seconds after that boundary.
    p.Timestamp = 7198;
    p.FreeCoinsNext = 7205;
    // These hold the number of a ladder period. 7198 / 3600 gives period 1, so all four ads count
    // as taken until period 2 begins.
    p.AdFirst = p.AdSecond = p.AdThird = p.AdFourth = 1;
    ConfigureLadder(R"({"AdsLadder": 3600, "AdFreeCoins": 14400})");
    timers = engine::GameObject::Create("Timers")->AddComponent<TimerService>();
    finished = timers->adsLadderTimerFinished.Subscribe([this] { ++periodsBegun; });
  }
  // Whole service seconds, in frames of a quarter second.
  void Seconds(double seconds) { runner.Advance(seconds, 0.25); }

  // Declared first, so the engine exists before the constructor body creates objects and is
  // destroyed after the subscription and the log capture.
  engine::HeadlessRunner runner;
  engine::ScopedLogCapture log;
  TimerService* timers = nullptr;
  engine::Subscription finished;
  int periodsBegun = 0;
};

TEST_F(TimerServiceTest, TicksAcrossALadderPeriodBoundary) {
  timers->Init();
  EXPECT_EQ(timers->CurrentTimestamp(), 7198);
  EXPECT_EQ(timers->CurrentPeriod(), 1);
  EXPECT_FALSE(timers->IsAdsLadderAvailable());
  EXPECT_TRUE(timers->IsLadderAdTaken(1));
  EXPECT_TRUE(timers->IsLadderAdTaken(4));

  // One second before the boundary: 7200 − 7199 leaves 1 for the ladder and 7205 − 7199 leaves 6
  // for the coins.
  Seconds(1);
  EXPECT_EQ(timers->CurrentTimestamp(), 7199);
  EXPECT_EQ(timers->AdsLadderSecondsLast.Value(), 1);
  EXPECT_EQ(timers->FreeCoinsSecondsLast.Value(), 6);
  EXPECT_EQ(periodsBegun, 0);

  Seconds(1);
  EXPECT_EQ(timers->CurrentTimestamp(), 7200);
  // On the boundary itself the countdown already shows the whole new period, not 0.
  EXPECT_EQ(timers->AdsLadderSecondsLast.Value(), 3600);
  EXPECT_EQ(timers->CurrentPeriod(), 2);
  EXPECT_EQ(periodsBegun, 1);
  EXPECT_TRUE(log->Contains(engine::LogLevel::Info, "adsLadderTimerFinished"));
  EXPECT_TRUE(timers->IsAdsLadderAvailable());
  EXPECT_FALSE(timers->IsLadderAdTaken(2));

  // Eight seconds in all, so the clock stands at 7206, one past the claim time.
  Seconds(6);
  EXPECT_EQ(timers->FreeCoinsSecondsLast.Value(), 0);
  EXPECT_TRUE(timers->IsFreeCoinsAvailable());
  Seconds(3);
  // Past the claim time the countdown stays where it was.
  EXPECT_EQ(timers->FreeCoinsSecondsLast.Value(), 0);
  // Eleven seconds have passed since 7198, so the clock is 9 seconds into period 2.
  EXPECT_EQ(timers->AdsLadderSecondsLast.Value(), 3600 - 9);
  EXPECT_EQ(periodsBegun, 1);
}

TEST_F(TimerServiceTest, CountdownsNotifyOncePerChange) {
  timers->Init();
  std::vector<int64_t> seen;
  auto s = timers->FreeCoinsSecondsLast.Subscribe([&](int64_t v) { seen.push_back(v); });
  Seconds(3);
  s.Dispose();
  // The leading 0 is the value held at the moment of subscribing. The three seconds span twelve
  // frames but bring only three further calls.
  EXPECT_EQ(seen, (std::vector<int64_t>{0, 6, 5, 4}));
}

TEST_F(TimerServiceTest, TheClockTakesOnlyNewerServiceTimes) {
  timers->Init();
  Seconds(2);
  // 7000 lies behind the running clock at 7200 and must not turn it back; 9000 lies ahead and is
  // taken over.
  Profile::Instance().Timestamp = 7000;
  Profile::Instance().ProfileChanged();
  EXPECT_EQ(timers->CurrentTimestamp(), 7200);
  Profile::Instance().Timestamp = 9000;
  Profile::Instance().ProfileChanged();
  EXPECT_EQ(timers->CurrentTimestamp(), 9000);
}

TEST_F(TimerServiceTest, FreeCoinsAlreadyDueAtInit) {
  // The claim time is long past at 7198, so the difference is negative, yet the countdown has to
  // read 0.
  Profile::Instance().FreeCoinsNext = 100;
  timers->Init();
  EXPECT_TRUE(timers->IsFreeCoinsAvailable());
  Seconds(2);
  EXPECT_EQ(timers->FreeCoinsSecondsLast.Value(), 0);
}

TEST_F(TimerServiceTest, TheTickEndsWithTheService) {
  const size_t before = engine::ReactiveFrameService::Current().Count();
  timers->Init();
  EXPECT_EQ(engine::ReactiveFrameService::Current().Count(), before + 1);
  engine::Destroy(&timers->gameObject());
  // The count is read only after more frames have run, when the per-frame subscription must be
  // gone along with the object.
  Seconds(2);
  EXPECT_EQ(engine::ReactiveFrameService::Current().Count(), before);
}

TEST_F(TimerServiceTest, LadderAdNumbersOutsideOneToFourAreRefused) {
  timers->Init();
  // 0 and 5 are the nearest numbers on either side of the valid range.
  for (int number : {0, 5, -1}) {
    try {
      timers->IsLadderAdTaken(number);
      ADD_FAILURE() << number;
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()),
                "[TimerService] IsAdsLadderAvailable: " + std::to_string(number) + " is not a valid ads number");
    }
  }
}

TEST_F(TimerServiceTest, NoUsableLadderPeriodLeavesTheLadderUnavailable) {
  engine::DestroyImmediate(&timers->gameObject());
  // Zero, negative and absent periods: none can be used to divide the time.
  for (const char* timersSection : {R"({"AdsLadder": 0})", R"({"AdsLadder": -60})", R"({"AdFreeCoins": 60})"}) {
    ConfigureLadder(timersSection);
    log->Clear();
    auto* other = engine::GameObject::Create("Other")->AddComponent<TimerService>();
    other->Init();
    Seconds(3);
    // One error after three seconds of ticking: the problem is reported once, not on each tick.
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 1u) << timersSection;
    EXPECT_FALSE(other->IsAdsLadderAvailable()) << timersSection;
    EXPECT_TRUE(other->IsLadderAdTaken(3)) << timersSection;
    // Each round starts again from 7198 and reaches 7201, which leaves 7205 − 7201 = 4 seconds for
    // the coins.
    EXPECT_EQ(other->AdsLadderSecondsLast.Value(), 0) << timersSection;
    // The free coins keep counting.
    EXPECT_EQ(other->FreeCoinsSecondsLast.Value(), 4) << timersSection;
    engine::DestroyImmediate(&other->gameObject());
  }
}

TEST(FormattedTimeTest, PartsOnlyWhenAskedAndPresent) {
  struct Case {
    int64_t seconds;
    bool days, hours, minutes, secs;
    std::string text;
  };
  // Parts that are zero are left out, and days, hours and minutes each bring a trailing space
  // while seconds do not. 93784 is 86400 + 7200 + 180 + 4, hence "1D 2h 3min 4s"; a part that is
  // not asked for is dropped, not carried into the next.
  const Case cases[] = {
      {3725, false, true, true, true, "1h 2min 5s"},
      {60, false, true, true, true, "1min "},
      {0, true, true, true, true, ""},
      {0, false, false, false, false, ""},
      {93784, true, true, true, true, "1D 2h 3min 4s"},
      // Days are not folded into hours.
      {93784, false, true, true, true, "2h 3min 4s"},
      {93784, false, true, true, false, "2h 3min "},
      {86400, true, true, true, true, "1D "},
      {59, false, true, true, false, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TimerService::FormattedTime(c.seconds, c.days, c.hours, c.minutes, c.secs), c.text) << c.seconds;
  }
}

}  // namespace
