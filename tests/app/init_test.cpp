// The first scene against the local game service in this process, over device stores on disk: a
// first start waits for the consent and sends nothing, signs in once the logo has been shown and
// opens the main menu with the profile's coins; a second start of the game on the same device
// signs in at the end of the logo without asking again and keeps the player and the profile.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/dialog_layouts.h"
#include "app/gdpr_controller.h"
#include "app/init.h"
#include "app/init_scene.h"
#include "app/message_box.h"
#include "app/game_scenes.h"
#include "app/main_menu_scene.h"
#include "app/top_bar.h"
#include "app/splash_screen_controller.h"
#include "economy/ads_service.h"
#include "economy/timer_service.h"
#include "engine/core/prefs.h"
#include "engine/core/scene_manager.h"
#include "engine/core/secure_store.h"
#include "engine/platform/rewarded_ads.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_popup.h"
#include "model/profile.h"
#include "online/backend_settings.h"
#include "online/credential.h"
#include "online/prefs_cache.h"
#include "service/service.h"
#include "tests/economy/screen_fixture.h"

namespace golf {
namespace {

class InitTest : public testing::ScreenTest {
 protected:
  InitTest() {
    engine::DontDestroyOnLoad(canvasObject);
    OpenDeviceStores();
    scenes.Register();
  }

  // The game's saved data, as a start of the game opens it.
  void OpenDeviceStores() {
    const auto device = temp.path / "device";
    std::filesystem::create_directories(device);
    engine::Prefs::Use(engine::OpenSqlitePrefs((device / "prefs.sqlite").string()));
    engine::SecureStore::Use(engine::CreateSystemSecureStore((device / "secure" / "credentials").string()));
  }

  // What a process keeps in memory goes; the saved data stays.
  void QuitTheGame() {
    if (AdsService* ads = AdsService::DoesInstanceExist()) engine::Destroy(&ads->gameObject());
    runner.Frame();
    engine::Prefs::Use(engine::CreateMemoryPrefs());
    Profile::Instance().SetID("");
    Profile::Instance().Coins = 0;
    BackendSettings::Reset();
    Credential::ResetState();
    PrefsCache::Instance().ClearAllUsed();
  }

  template <class T>
  static T* Find() {
    for (T* found : engine::FindObjectsOfType<T>()) return found;
    return nullptr;
  }
  static std::string MenuCoins() { return MainMenuScene::Current()->menu.topBar->CoinsText->text; }
  static bool DialogOpen() {
    engine::UIPopup* popup = engine::UIPopup::Get(MessageBox::PopupName);
    return popup && popup->IsVisible();
  }

  GameScenes scenes{engine::CreateRewardedAdsSdk()};
};

TEST_F(InitTest, AFirstStartWaitsForConsentThenSignsInAfterTheLogoAndASecondStartKeepsThePlayer) {
  engine::SceneManager::LoadScene(InitScene::Name);
  runner.Frame();
  Init* init = Find<Init>();
  ASSERT_NE(init, nullptr);
  engine::GameObject* indicator = init->loadingTransforms.at(0);
  SplashScreenController* splash = init->splashScreen.get();
  ASSERT_NE(splash, nullptr);

  // Long past the logo, nothing has been asked of the service while the consent is open.
  runner.Advance(5);
  EXPECT_TRUE(splash->LogoShowed);
  EXPECT_TRUE(init->gdprController->startButton->gameObject().activeInHierarchy());
  EXPECT_FALSE(indicator->activeSelf());
  ASSERT_FALSE(init->loginStarted());
  EXPECT_TRUE(Profile::Instance().ID().empty());
  EXPECT_FALSE(engine::Prefs::HasKey(GDPR_Controller::GDPR_PassedKey));

  init->gdprController->startButton->ExecuteClick();
  EXPECT_EQ(engine::Prefs::GetInt(GDPR_Controller::GDPR_PassedKey), 1);
  EXPECT_FALSE(init->gdprController->startButton->gameObject().activeInHierarchy());
  EXPECT_TRUE(indicator->activeSelf());
  ASSERT_TRUE(RunUntil([] { return MainMenuScene::Current() != nullptr; }));
  EXPECT_FALSE(DialogOpen());
  const std::string player = Profile::Instance().ID();
  EXPECT_FALSE(player.empty());
  EXPECT_EQ(Profile::Instance().Coins, 1000);
  EXPECT_GT(TimerService::Instance()->CurrentTimestamp(), 0) << "the service clock runs after the sign-in";
  EXPECT_EQ(Find<Init>(), nullptr) << "the menu replaced the first scene";
  runner.Frame();
  EXPECT_EQ(MenuCoins(), "1000");
  ASSERT_TRUE(runner.RunUntil([&] { return !splash->IsCovering(); }, 60)) << "the menu is uncovered";

  QuitTheGame();
  OpenDeviceStores();
  engine::SceneManager::LoadScene(InitScene::Name);
  runner.Frame();
  init = Find<Init>();
  ASSERT_NE(init, nullptr);
  EXPECT_FALSE(init->gdprController->startButton->gameObject().activeInHierarchy()) << "asked once only";
  EXPECT_TRUE(init->loadingTransforms.at(0)->activeSelf());
  runner.Advance(1.2);
  ASSERT_FALSE(init->loginStarted()) << "not before the logo has been shown";
  runner.Advance(0.2);
  EXPECT_TRUE(init->loginStarted());
  ASSERT_TRUE(RunUntil([] { return MainMenuScene::Current() != nullptr; }));
  EXPECT_FALSE(DialogOpen());
  EXPECT_EQ(Profile::Instance().ID(), player);
  EXPECT_EQ(Profile::Instance().Coins, 1000);
  runner.Frame();
  EXPECT_EQ(MenuCoins(), "1000");
}

TEST_F(InitTest, AFailedSignInLeavesTheLoadingScreenUpAndTheMenuUnloaded) {
  engine::Prefs::SetInt(GDPR_Controller::GDPR_PassedKey, 1);
  service->Stop();
  engine::SceneManager::LoadScene(InitScene::Name);
  ASSERT_TRUE(RunUntil(DialogOpen));
  runner.Frames(30);
  EXPECT_EQ(MainMenuScene::Current(), nullptr);
  ASSERT_NE(Find<Init>(), nullptr);
  EXPECT_TRUE(Find<Init>()->splashScreen->IsCovering());
}

}  // namespace
}  // namespace golf
