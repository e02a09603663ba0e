// Rewarded ads and the attribution report against the local game service, in one process over
// TLS on loopback: the ads simulation is watched to the end and the service grants the reward.
#include <gtest/gtest.h>

#include <chrono>

#include "economy/ads_service.h"
#include "economy/analytics_service.h"
#include "economy/attribution_analytics.h"
#include "economy/timer_service.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/platform/simulated_attribution_sdk.h"
#include "engine/platform/simulated_rewarded_ads.h"
#include "model/profile.h"
#include "online/backend.h"
#include "tests/support/local_service_fixture.h"

namespace {
using golf::AdsService;
using golf::Profile;
using golf::Reward;
using namespace std::chrono_literals;

// Day 19675 of 86400 s with 6400 s still to run (1700000000 = 19675 * 86400 + 80000), so the few
// seconds a test plays stay inside one ladder period.
constexpr int64_t StartTime = 1700000000;

// The tests wait on two pieces of shared state: profileChanges, which counts profile events, and
// errors, which collects what the delegates report. A service call has ended for them as soon as
// either one moves.
class EconomyServiceTest : public golf::testing::LocalServiceTest {
 protected:
  // The profile is a single instance shared by the tests of the process. An attribution text left
  // from an earlier test would count as already reported, so it is cleared before the subscription
  // starts counting.
  EconomyServiceTest() : LocalServiceTest({.startTime = StartTime}) {
    Profile::Instance().Attribution.clear();
    changed = Profile::Instance().ProfileChanged.Subscribe([this] { ++profileChanges; });
  }
  // The subscription's lambda holds `this`; disposing it here keeps a later profile change from
  // reaching a destroyed fixture.
  ~EconomyServiceTest() override { changed.Dispose(); }

  // Delegates that finish without waiting for anybody. The first answers false; the other four
  // append to errors, which is what lets the waits in Watch end on a refusal instead of running to
  // their limit.
  golf::BackendDelegates Callbacks() {
    return golf::BackendDelegates([](std::string) -> engine::Task<bool> { co_return false; },
                                  [this](std::string m) -> engine::Task<void> {
                                    errors.push_back(m);
                                    co_return;
                                  },
                                  [this](std::optional<std::string>) -> engine::Task<void> {
                                    // The optional text is dropped: a desync is recorded under a
                                    // fixed word, so it shows up even when it carries no message.
                                    errors.push_back("desync");
                                    co_return;
                                  },
                                  [this](std::string m, std::string) -> engine::Task<void> {
                                    errors.push_back(m);
                                    co_return;
                                  },
                                  [this](std::string m) -> engine::Task<void> {
                                    errors.push_back(m);
                                    co_return;
                                  });
  }

  // Signs in, then starts the clock and the ads as the start-up does.
  void SignInAndStart() {
    auto login = golf::Backend::Login(Callbacks());
    // The limit is this high because the service works on its own threads while frames are run
    // here, so the number of frames needed depends on the machine.
    ASSERT_TRUE(runner.RunUntil([&] { return login.IsCompleted(); }, 3000000));
    ASSERT_TRUE(login.Result());
    engine::GameObject* services = engine::GameObject::Create("Services");
    timers = services->AddComponent<golf::TimerService>();
    adsService = services->AddComponent<AdsService>(ads, Callbacks());
    // Subscribed before Init, so the list holds each finish event from the start. The reward is
    // kept next to the placement and the result, and a test can check that all three belong
    // together.
    finished = adsService->OnAdDidFinish.Subscribe([this](std::string placement, engine::ShowResult result, Reward r) {
      rewards.push_back({placement, result, r});
    });
    timers->Init();
    adsService->Init();
    runner.Advance(1, 0.25);  // the placements load
  }

  // Shows the placement and watches it to the end, then waits for the service's answer.
  void Watch(const std::string& placement) {
    ASSERT_TRUE(adsService->IsReady(placement)) << placement;
    adsService->ShowAd(placement);
    runner.Advance(5, 0.25);
    ASSERT_TRUE(ads->PressClose());
    // Read after the close and before frames run again, so the wait ends on a change that arrives
    // from now on. A refused reward changes no profile, hence the second condition on errors.
    const int before = profileChanges;
    ASSERT_TRUE(runner.RunUntil([&] { return profileChanges > before || !errors.empty(); }, 3000000));
  }

  struct Granted {
    std::string placement;
    engine::ShowResult result;
    Reward reward;
  };

  engine::ScopedLogCapture log;
  std::shared_ptr<engine::SimulatedRewardedAds> ads = std::make_shared<engine::SimulatedRewardedAds>(
      engine::SimulatedAdsOptions{.placements = {"AdFreeCoins", "RewardedVideo_1", "RewardedVideo_2"}});
  golf::TimerService* timers = nullptr;
  AdsService* adsService = nullptr;
  engine::Subscription changed, finished;
  std::vector<Granted> rewards;
  std::vector<std::string> errors;
  int profileChanges = 0;
};

TEST_F(EconomyServiceTest, AWatchedFreeCoinsAdClaimsTheFreeCoins) {
  SignInAndStart();
  EXPECT_TRUE(timers->IsFreeCoinsAvailable());
  Watch("AdFreeCoins");
  // The text after << is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(errors.empty()) << errors.front();
  ASSERT_EQ(rewards.size(), 1u);
  EXPECT_EQ(rewards[0].placement, "AdFreeCoins");
  EXPECT_EQ(rewards[0].result, engine::ShowResult::Finished);
  EXPECT_EQ(rewards[0].reward.Coins, 100);
  Profile& p = Profile::Instance();
  // A fresh guest has 1000 coins, and the ad's 100 come on top.
  EXPECT_EQ(p.Coins, 1100);
  // Four hours later by the service's clock, which still stands at StartTime: 1700000000 + 14400 =
  // 1700014400.
  EXPECT_EQ(p.FreeCoinsNext, StartTime + 14400);
  EXPECT_FALSE(timers->IsFreeCoinsAvailable());
  runner.Advance(1, 0.25);
  // The client's clock ran on while the ad played; the service's manual clock did not.
  EXPECT_GT(timers->FreeCoinsSecondsLast.Value(), 14300);
  // Strictly below 14400 shows that the countdown moves. The lower bound leaves almost 100 s for
  // what the client's clock gained, an amount that is not fixed.
  EXPECT_LT(timers->FreeCoinsSecondsLast.Value(), 14400);
  EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "Ad AdFreeCoins finished"));
  EXPECT_TRUE(log->Contains("AdFreeCoins successfull"));
  EXPECT_TRUE(log->Contains("AnalyticsService.CustomEvent : ad_watched"));
}

TEST_F(EconomyServiceTest, AWatchedLadderAdClimbsTheLadder) {
  SignInAndStart();
  EXPECT_TRUE(timers->IsAdsLadderAvailable());
  Watch("RewardedVideo_1");
  EXPECT_TRUE(errors.empty()) << errors.front();
  ASSERT_EQ(rewards.size(), 1u);
  EXPECT_EQ(rewards[0].reward.Coins, 50);
  Profile& p = Profile::Instance();
  // The profile stores the number of the period, not a time: 1700000000 / 86400 truncates to
  // 19675.
  EXPECT_EQ(p.AdFirst, StartTime / 86400);
  // One watched ad is enough to make this false, although the second ad of the ladder is still
  // untaken, as the next two checks show.
  EXPECT_FALSE(timers->IsAdsLadderAvailable());
  EXPECT_TRUE(timers->IsLadderAdTaken(1));
  EXPECT_FALSE(timers->IsLadderAdTaken(2));
  EXPECT_TRUE(log->Contains("Rewarded Ad RewardedVideo_1 successfull!"));
}

TEST_F(EconomyServiceTest, RefusedSkippedAndFailedAdsGrantNothing) {
  SignInAndStart();
  // The second ladder ad before the first: the service refuses, no reward goes out.
  Watch("RewardedVideo_2");
  // Compares the whole list, so a second report of the same refusal would fail as well.
  EXPECT_EQ(errors, (std::vector<std::string>{"ConditionalCheckFailedException"}));
  // A reward event that came late would show up within these frames.
  runner.Frames(10);
  EXPECT_TRUE(rewards.empty());

  // Taken after the refusal, so the comparison further down covers just the skipped and the failed
  // showing.
  const int changes = profileChanges;
  runner.Advance(1, 0.25);
  adsService->ShowAd("AdFreeCoins");
  runner.Advance(2, 0.25);
  ASSERT_TRUE(ads->PressSkip());
  runner.Advance(1, 0.25);
  // Skipping uses up the loaded ad; after another second the same placement has to be ready for
  // the failing case.
  ASSERT_TRUE(adsService->IsReady("AdFreeCoins"));
  adsService->ShowAd("AdFreeCoins");
  ASSERT_TRUE(ads->FailShowing("broken video"));
  runner.Frames(30);
  EXPECT_EQ(profileChanges, changes);
  EXPECT_TRUE(rewards.empty());
  EXPECT_EQ(Profile::Instance().Coins, 1000);
  EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "Ad AdFreeCoins skipped"));
  EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "Ad has errors: broken video"));
  EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "Ad AdFreeCoins failed"));
  EXPECT_TRUE(log->Contains("AnalyticsService.CustomEvent : ad_failed"));
}

TEST_F(EconomyServiceTest, ConversionDataReachesTheServiceOnce) {
  SignInAndStart();
  // Shared with the sender, because the test needs the SDK again after analytics has taken
  // ownership of the senders.
  auto attribution = std::make_shared<engine::SimulatedAttributionSdk>(engine::AnalyticsLog::InDataFolder());
  std::vector<std::unique_ptr<golf::IAnalyticsEventSender>> senders;
  senders.push_back(std::make_unique<golf::AttributionAnalytics>(attribution, Callbacks()));
  golf::AnalyticsService analytics(std::move(senders));
  // Read before Init, since Init sets off the delivery whose profile change is awaited.
  const int before = profileChanges;
  analytics.Init();
  ASSERT_TRUE(runner.RunUntil([&] { return profileChanges > before || !errors.empty(); }, 3000000));
  EXPECT_TRUE(errors.empty()) << errors.front();
  // Compared as text, so key order and spacing count too.
  EXPECT_EQ(Profile::Instance().Attribution, R"({"af_status":"Organic","af_message":"organic install","is_first_launch":true})");
  EXPECT_EQ(engine::Prefs::GetInt(engine::SimulatedAttributionSdk::DeliveredKey), 1);

  // Delivered again (a later launch): the profile already holds it, nothing is sent.
  ASSERT_TRUE(attribution->DeliverConversionDataAgain());
  runner.Frames(120);
  // One change from the first delivery and none from the second; the 120 frames give a second
  // report time to appear.
  EXPECT_EQ(profileChanges, before + 1);
}

}  // namespace
