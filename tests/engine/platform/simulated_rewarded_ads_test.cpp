/*
 * Drives simulated rewarded ads through loading, showing, skipping, closing and failing, on
 * simulated time and without a window. A listener turns the callbacks into strings, so each test
 * compares their order and arguments as one list. Placements must finish loading before they can
 * be shown, and a finished ad has to load again. Buttons are tapped through injected pointer
 * input, which also exercises the overlay's layout and event handling.
 */
#include "engine/platform/simulated_rewarded_ads.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace {
using namespace engine;

// Flattens each callback into one string, so a single comparison covers which calls came, in what
// order and with which arguments.
struct Recorder : IRewardedAdsListener {
  void OnAdsReady(const std::string& p) override { calls.push_back("ready " + p); }
  void OnAdsDidError(const std::string& m) override { calls.push_back("error " + m); }
  void OnAdsDidStart(const std::string& p) override { calls.push_back("start " + p); }
  void OnAdsDidFinish(const std::string& p, ShowResult r) override {
    // The result is recorded as its number: the tests expect 2 for a watched ad, 1 for a skipped
    // one and 0 for a failed one.
    calls.push_back("finish " + p + " " + std::to_string(static_cast<int>(r)));
  }
  // Hands over the list and leaves an empty one, so each check sees just the calls made since the
  // previous Take.
  std::vector<std::string> Take() { return std::exchange(calls, {}); }
  std::vector<std::string> calls;
};

class SimulatedRewardedAdsTest : public ::testing::Test {
 protected:
  SimulatedRewardedAdsTest() {
    Screen::SetResolution(1280, 720);
    ads->AddListener(&recorder);
    ads->Initialize("game-1", true);
  }
  // The ads were given the recorder's address, and the recorder is destroyed before them, so it is
  // unregistered first.
  ~SimulatedRewardedAdsTest() override { ads->RemoveListener(&recorder); }
  void Seconds(double s) { runner.Advance(s, 0.25); }
  // Presses and releases the pointer on the button, as a player would.
  void Tap(Button* button) {
    ASSERT_NE(button, nullptr);
    // The overlay may have been built since the last frame, so the layout is brought up to date
    // before the button's rectangle is read.
    Canvas::ForceUpdateCanvases();
    Rect r = button->GetComponent<RectTransform>()->worldRect();
    Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
    // Move, press and release each get a frame of their own, so that the UI sees them as separate
    // steps of a click.
    Input::InjectPointerPosition(centre);
    runner.Frame();
    Input::InjectMouseButton(0, true);
    runner.Frame();
    Input::InjectMouseButton(0, false);
    runner.Frame();
  }

  HeadlessRunner runner;
  // With these times a placement is ready after 1 s, an ad can be skipped from 2 s on, and the
  // reward is earned at 5 s.
  std::shared_ptr<SimulatedRewardedAds> ads = std::make_shared<SimulatedRewardedAds>(SimulatedAdsOptions{
      .supported = true, .placements = {"AdFreeCoins"}, .loadSeconds = 1, .adSeconds = 5, .skipAfterSeconds = 2});
  Recorder recorder;
};

TEST_F(SimulatedRewardedAdsTest, PlacementsLoadThenAWatchedAdFinishes) {
  EXPECT_EQ(ads->GetPlacementState("AdFreeCoins"), PlacementState::Waiting);
  // This placement is not among the configured ones; asking for its state is enough to register
  // it, so its ready call follows below.
  EXPECT_EQ(ads->GetPlacementState("RewardedVideo_1"), PlacementState::Waiting);  // starts loading now
  Seconds(1);
  EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"ready AdFreeCoins", "ready RewardedVideo_1"}));
  EXPECT_TRUE(ads->IsReady("AdFreeCoins"));

  ads->Show("AdFreeCoins");
  EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"start AdFreeCoins"}));
  EXPECT_TRUE(ads->IsShowing());
  ASSERT_NE(ads->overlay(), nullptr);
  EXPECT_EQ(ads->countdownText()->text, "Reward in 5 s");
  EXPECT_FALSE(ads->skipButton()->gameObject().activeSelf());
  EXPECT_FALSE(ads->closeButton()->gameObject().activeSelf());
  // While the button is hidden, pressing close is refused and the ad keeps running.
  EXPECT_FALSE(ads->PressClose());

  Seconds(5);
  EXPECT_EQ(ads->countdownText()->text, "Reward earned");
  EXPECT_TRUE(ads->closeButton()->gameObject().activeSelf());
  EXPECT_FALSE(ads->skipButton()->gameObject().activeSelf());
  Tap(ads->closeButton());
  EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"finish AdFreeCoins 2"}));
  EXPECT_FALSE(ads->IsShowing());
  EXPECT_EQ(ads->overlay(), nullptr);
  // The next ad of the placement loads again.
  EXPECT_FALSE(ads->IsReady("AdFreeCoins"));
  Seconds(1);
  EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"ready AdFreeCoins"}));
}

TEST_F(SimulatedRewardedAdsTest, SkippingOnlyOnceTheSkipButtonShows) {
  Seconds(1);
  recorder.Take();
  ads->Show("AdFreeCoins");
  Seconds(1);
  EXPECT_FALSE(ads->PressSkip());
  Seconds(1);
  // Two of the five seconds have passed, which leaves 3 and just reaches skipAfterSeconds.
  EXPECT_EQ(ads->countdownText()->text, "Reward in 3 s");
  EXPECT_TRUE(ads->skipButton()->gameObject().activeSelf());
  Tap(ads->skipButton());
  EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"start AdFreeCoins", "finish AdFreeCoins 1"}));
}

TEST_F(SimulatedRewardedAdsTest, ShowingWhatIsNotReadyFails) {
  // No time has passed, so the placement is still loading. The failure reports a finish as well as
  // an error, so a game waiting for the finish is not left hanging.
  ads->Show("AdFreeCoins");
  EXPECT_EQ(recorder.Take(),
            (std::vector<std::string>{"error Placement AdFreeCoins is not ready", "finish AdFreeCoins 0"}));
  // No fill is set while the placement loads; it ends in NoFill without any callback.
  ads->SetNoFill("AdFreeCoins", true);
  Seconds(2);
  EXPECT_EQ(ads->GetPlacementState("AdFreeCoins"), PlacementState::NoFill);
  EXPECT_TRUE(recorder.Take().empty());
  // Lifting the no-fill makes the placement load again, which takes the usual second.
  ads->SetNoFill("AdFreeCoins", false);
  Seconds(1);
  ads->Show("AdFreeCoins");
  EXPECT_TRUE(ads->FailShowing("video broke"));
  EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"ready AdFreeCoins", "start AdFreeCoins", "error video broke",
                                                       "finish AdFreeCoins 0"}));
}

TEST(SimulatedRewardedAdsSetupTest, NothingIsReadyBeforeInitialize) {
  HeadlessRunner runner;
  auto ads = std::make_shared<SimulatedRewardedAds>();
  EXPECT_EQ(ads->GetPlacementState("AdFreeCoins"), PlacementState::NotAvailable);
  runner.Advance(3);
  EXPECT_FALSE(ads->IsReady("AdFreeCoins"));
  ads->Initialize("g", false);
  // A repeated Initialize is counted rather than ignored.
  ads->Initialize("g", false);
  EXPECT_EQ(ads->initializeCount(), 2);
  EXPECT_EQ(ads->gameId(), "g");
}

}  // namespace
