// The device clock ten minutes fast or slow. The service refuses signatures that far off; the game
// takes the network time and signs again without asking the player. When the network time cannot
// be read either, the player is asked to set the clock and the request goes again after OK. The
// free coins follow the service's clock, so the device's own clock moves no reward.
#include <gtest/gtest.h>

#include <chrono>

#include "economy/timer_service.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "model/profile.h"
#include "online/backend.h"
#include "online/signing_date_time.h"
#include "service/clock.h"
#include "tests/economy/screen_fixture.h"

namespace golf {
namespace {

using namespace std::chrono_literals;

class DeviceClockFaultsTest : public testing::ScreenTest, public ::testing::WithParamInterface<std::chrono::minutes> {};

TEST_P(DeviceClockFaultsTest, SignaturesAreCorrectedFromTheNetworkTimeAndRewardsFollowTheServiceClock) {
  deviceOffset = GetParam();
  engine::ScopedLogCapture log;
  LoginOrFail();
  ExpectNoDialogs();
  EXPECT_EQ(SigningDateTime::Correction(), -std::chrono::milliseconds(GetParam()));
  EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "AWS request signing time correction is "));

  auto* timers = engine::GameObject::Create("Timers")->AddComponent<TimerService>();
  runner.Frame();
  timers->Init();
  EXPECT_TRUE(timers->IsFreeCoinsAvailable());
  auto reward = Await(Backend::FreeCoins(Callbacks()));
  ASSERT_TRUE(reward);
  EXPECT_EQ(reward->Coins, 100);
  ExpectNoDialogs();
  EXPECT_FALSE(timers->IsFreeCoinsAvailable());
  runner.Advance(1.5);
  EXPECT_EQ(timers->FreeCoinsSecondsLast.Value(), Profile::Instance().FreeCoinsNext - timers->CurrentTimestamp());
  // The timer runs on from the service's time (by the frames the test ran meanwhile), never from
  // the device's, which is ten minutes off either way.
  EXPECT_GE(timers->CurrentTimestamp(), clock->NowSeconds());
  EXPECT_LT(timers->CurrentTimestamp(), clock->NowSeconds() + 300);

  // Once the service's clock reaches the time, the coins are due whatever the device says.
  clock->Advance(std::chrono::seconds(Profile::Instance().FreeCoinsNext - clock->NowSeconds()));
  EXPECT_EQ(Await(Backend::GetTimestamp(Callbacks())), Profile::Instance().FreeCoinsNext);
  EXPECT_TRUE(timers->IsFreeCoinsAvailable());
  reward = Await(Backend::FreeCoins(Callbacks()));
  ASSERT_TRUE(reward);
  ExpectNoDialogs();
}

TEST_P(DeviceClockFaultsTest, WithoutNetworkTimeThePlayerIsAskedToSetTheClockAndTheSignInGoesOnAfterOk) {
  deviceOffset = GetParam();
  // Nothing answers on the network time port.
  engine::Settings::Set("NtpServerPort", 9);
  int asked = 0;
  BackendDelegates callbacks = Callbacks();
  callbacks.message = [&](std::string text) -> engine::Task<void> {
    messages.push_back(text);
    ++asked;
    deviceOffset = 0ms;  // the player sets the clock, then presses OK
    co_return;
  };
  EXPECT_TRUE(Await(Backend::Login(callbacks)));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(messages, (std::vector<std::string>{"The time is incorrect. Please go to settings on your device and set the "
                                                "correct time, or press OK to retry."}));
  EXPECT_TRUE(errors.empty());
  EXPECT_FALSE(Profile::Instance().ID().empty());
  EXPECT_EQ(SigningDateTime::Correction(), 0ms) << "no network time was read";
}

INSTANTIATE_TEST_SUITE_P(TenMinutes, DeviceClockFaultsTest, ::testing::Values(10min, -10min),
                         [](const auto& info) { return info.param > 0min ? "Fast" : "Slow"; });

}  // namespace
}  // namespace golf
