// Pictures of the loading screen, a failure dialog over it, the pause popup and the support
// conversation, drawn through the real renderer; they land in the build folder's screenshots/.
#include <filesystem>
#include <memory>
#include <string>

#include "app/splash_screen_controller.h"
#include "app/splash_screen_layout.h"
#include "app/tolvane_backend_delegates.h"
#include "engine/platform/simulated_support_sdk.h"
#include "engine/render/camera.h"
#include "engine/render/game_host.h"
#include "engine/ui/ui_popup.h"
#include "tests/app/app_test_scene.h"

namespace golf {
namespace {

class AppScreenshotTest : public testing::AppTest {
 protected:
  // Without a host there is nothing to draw with, so the test is skipped with the reason instead
  // of failing. The skip returns from here and the test body does not run, which keeps Save from
  // using a null host.
  void SetUp() override {
    engine::GameHostOptions options;
    options.window = {"app", 1280, 720, false, true, false};
    std::string error;
    host = engine::GameHost::Create(runner.engine(), options, error);
    if (!host) GTEST_SKIP() << error;
    auto* camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = engine::Color(0.2f, 0.45f, 0.3f);
    std::filesystem::create_directories(GOLF_SCREENSHOT_DIR);
  }

  // Runs three frames first, so that what the test has just opened is updated before it is drawn.
  // A picture that can't be written fails the test but lets it go on to the next one.
  void Save(const std::string& name) {
    runner.Frames(3);
    const std::string path = std::string(GOLF_SCREENSHOT_DIR) + "/" + name;
    EXPECT_TRUE(host->RenderFrame().WritePng(path)) << path;
  }

  // Made from the base class's runner. As a member of the derived class it is destroyed before
  // that runner.
  std::unique_ptr<engine::GameHost> host;
};

TEST_F(AppScreenshotTest, LoadingScreenAndAFailureDialogOverIt) {
  SplashScreenController* splash = BuildSplashScreen();
  splash->AnimateLogo();
  runner.Advance(1.5);
  ASSERT_TRUE(splash->LogoShowed);
  Save("loading.png");
  // The result is held but not awaited: nothing here presses OK, so the dialog is still open for
  // the picture.
  auto dialog = TolvaneBackendDelegates::GetBackendCallbacks().message(
      "Network error (Couldn't connect to server). Press OK to retry.");
  Save("dialog.png");
}

TEST_F(AppScreenshotTest, PausePopupAndSupportConversation) {
  engine::UIPopup::ShowPopup("Pause", true);
  Save("pause.png");
  // Hidden before the conversation opens, to keep the popup out of the second picture.
  engine::UIPopup::Get("Pause")->Hide(true);
  auto sdk = std::make_shared<engine::SimulatedSupportSdk>();
  sdk->DeliverMessage("Hello! How can we help?");
  sdk->ShowConversation({});
  sdk->SendPlayerMessage("My coins did not arrive.");
  Save("support.png");
}

}  // namespace
}  // namespace golf
