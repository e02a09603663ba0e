// Pictures of the bag (both tabs) and of the free rewards popup as the player sees them, drawn
// through the real renderer; they land in the build folder's screenshots/ for a look.
#include <filesystem>
#include <memory>
#include <string>

#include "economy/ads_service.h"
#include "economy/club_menu_layout.h"
#include "economy/club_menu_view.h"
#include "economy/free_rewards_layout.h"
#include "economy/free_rewards_popup.h"
#include "economy/timer_service.h"
#include "engine/platform/simulated_rewarded_ads.h"
#include "engine/render/camera.h"
#include "engine/render/game_host.h"
#include "engine/ui/localization.h"
#include "engine/ui/ui_popup.h"
#include "model/profile.h"
#include "tests/economy/screen_fixture.h"
#include "tests/economy/test_catalogue.h"

namespace golf::testing {
namespace {

// Adds a rendering host and a camera to the screen scene. Nothing is compared with a reference
// picture: a test passes once its image could be written.
class ScreensScreenshotTest : public ScreenTest {
 protected:
  void SetUp() override {
    engine::GameHostOptions options;
    options.window = {"screens", 1280, 720, false, true, false};
    std::string error;
    host = engine::GameHost::Create(runner.engine(), options, error);
    // Without a usable renderer the test is skipped, not failed. The skip also keeps the test body
    // from running, so Save can rely on the host.
    if (!host) GTEST_SKIP() << error;
    engine::LocalizationManager::LoadFromDirectory(GOLF_LOCALIZATION_DIR);
    engine::LocalizationManager::SetCurrentLanguage("English");
    auto* camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    // A plain green behind the canvas, so transparent parts of the UI stand out in the picture.
    camera->backgroundColor = engine::Color(0.2f, 0.45f, 0.3f);
    LoginOrFail();
    std::filesystem::create_directories(GOLF_SCREENSHOT_DIR);
  }
  void TearDown() override { engine::LocalizationManager::Clear(); }

  void Save(const std::string& name) {
    // A few frames let the changes made just before settle into the layout that is drawn.
    runner.Frames(3);
    const std::string path = std::string(GOLF_SCREENSHOT_DIR) + "/" + name;
    EXPECT_TRUE(host->RenderFrame().WritePng(path)) << path;
  }

  std::unique_ptr<engine::GameHost> host;
};

TEST_F(ScreensScreenshotTest, BagOnBothTabs) {
  ClubMenuContent content = TestBagContent();
  content.backendCallbacks = Callbacks();
  ClubMenuView* bag = BuildClubMenu(&canvasObject->transform(), std::move(content));
  bag->Init();
  bag->Show(true);
  Save("bag_clubs.png");
  // The same bag is switched over, so the second picture also shows the state left after a change
  // of tab.
  bag->SetActiveBallsFromMainMenu();
  Save("bag_balls.png");
}

TEST_F(ScreensScreenshotTest, FreeRewardsPopup) {
  engine::SimulatedAdsOptions options;
  options.placements = {"AdFreeCoins", "RewardedVideo_1", "RewardedVideo_2", "RewardedVideo_3", "RewardedVideo_4"};
  auto sdk = std::make_shared<engine::SimulatedRewardedAds>(options);
  engine::GameObject* services = engine::GameObject::Create("Services");
  auto* timer = services->AddComponent<TimerService>();
  auto* ads = services->AddComponent<AdsService>(sdk, Callbacks());
  runner.Frame();
  timer->Init();
  ads->Init();
  runner.Advance(1.1);
  // Two ladder ads watched in this period, the free coins claimed a while ago.
  Profile& p = Profile::Instance();
  // Asked from the timer service instead of computed from the start time, so the two ads count as
  // watched in whatever period the client is in.
  const int32_t period = static_cast<int32_t>(timer->CurrentPeriod());
  p.AdFirst = p.AdSecond = period;
  // 3 h 25 min 7 s = 12307 s ahead, which puts the free coins into their countdown look.
  p.FreeCoinsNext = p.Timestamp + 3 * 3600 + 25 * 60 + 7;
  p.ProfileChanged();
  // Empty content is enough here: no ad is watched, so no reward needs a flight or a counter.
  RegisterFreeRewardsPopup({});
  engine::UIPopup::ShowPopup(FreeRewardsPopup::PopupName, true);
  // Gives the timer a tick, so the picture shows running countdowns.
  runner.Advance(1.0);
  Save("free_rewards.png");
}

}  // namespace
}  // namespace golf::testing
