// golf: the game. Starts the engine, the local game service when the settings ask for it, and the
// first scene, which signs in and opens the main menu; --headless runs the same without a window
// and reports the sign-in.
#include <CLI/CLI.hpp>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>

#include "app/debug_options.h"
#include "app/dialog_layouts.h"
#include "app/fps_layout.h"
#include "app/gdpr_controller.h"
#include "app/init.h"
#include "app/init_scene.h"
#include "app/local_notification_manager.h"
#include "app/local_service.h"
#include "app/message_box.h"
#include "app/placeholder_main_menu.h"
#include "app/splash_screen_controller.h"
#include "app/support_chat_adapter.h"
#include "content/sounds/game_sounds.h"
#include "model/profile.h"
#include "engine/audio/audio_controller.h"
#include "engine/audio/sdl_audio_backend.h"
#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/secure_store.h"
#include "engine/core/scene_manager.h"
#include "engine/core/settings.h"
#include "engine/debug/debug_panel.h"
#include "engine/platform/notification_scheduler.h"
#include "engine/platform/rewarded_ads.h"
#include "engine/platform/support_sdk.h"
#include "engine/render/game_host.h"
#include "engine/ui/localization.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_button.h"

namespace {

// Nobody can answer a dialog in a headless run: its text is the run's answer.
const golf::MessageBox* OpenDialog() {
  for (const golf::MessageBox* box : engine::FindObjectsOfType<golf::MessageBox>()) return box;
  return nullptr;
}

// Nobody can read the privacy terms in a headless run either: it starts the way a player would who
// presses start at once.
golf::GDPR_Controller* ConsentAsked() {
  for (golf::GDPR_Controller* consent : engine::FindObjectsOfType<golf::GDPR_Controller>()) {
    if (consent->startButton && consent->startButton->gameObject().activeInHierarchy()) return consent;
  }
  return nullptr;
}

void AcceptConsentIfAsked() {
  if (golf::GDPR_Controller* consent = ConsentAsked()) consent->startButton->ExecuteClick();
}

// The first start, with the logo shown, waiting for a press of start.
bool WaitingForConsent() {
  for (golf::Init* init : engine::FindObjectsOfType<golf::Init>()) {
    return init->splashScreen && init->splashScreen->LogoShowed && !init->signInPhaseStarted();
  }
  return false;
}

bool InMainMenu() { return engine::SceneManager::GetActiveScene().name == golf::InitScene::MainMenuScene; }

int RunHeadless(engine::Engine& engine, int maxFrames) {
  // Frames of virtual time, as fast as the network answers; bounded in real time too.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (int frame = 0; maxFrames == 0 || frame < maxFrames; ++frame) {
    engine.Frame(1.0 / 60.0);
    AcceptConsentIfAsked();
    if (engine.quitRequested()) return engine.exitCode();
    if (maxFrames == 0 && InMainMenu()) break;
    if (const golf::MessageBox* dialog = OpenDialog()) {
      std::cerr << "golf: " << (dialog->titleText ? dialog->titleText->text : "") << ": "
                << (dialog->messageText ? dialog->messageText->text : "") << "\n";
      return 1;
    }
    if (std::chrono::steady_clock::now() > deadline) break;
  }
  if (!InMainMenu()) {
    std::cerr << "golf: sign-in did not succeed\n";
    return 1;
  }
  auto& p = golf::Profile::Instance();
  std::cout << "Signed in as " << p.ID() << ": " << p.Coins << " coins, " << p.Gems << " gems, " << p.Cups
            << " cups\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Golf: drag back from the ball and release to shoot"};
  bool headless = false;
  std::string screenshot, settingsFile, dataDir, logFile;
  int frames = 0;
  std::optional<std::string> openedFromNotification;
  app.add_flag("--headless", headless, "Run without a window: sign in, print the profile and exit");
  app.add_option("--screenshot", screenshot, "Save a picture of the game after it signed in, then exit");
  app.add_option("--frames", frames, "Stop after this many frames (0: until done or closed)");
  app.add_option("--settings", settingsFile, "Settings file to use instead of the build's own");
  app.add_option("--data", dataDir, "Folder for the game's saved data");
  app.add_option("--opened-from-notification", openedFromNotification,
                 "Start as if the reminder of this day had opened the game");
  app.add_option("--log-file", logFile, "Also write the log to this file: game time on each line, every sound played");
  CLI11_PARSE(app, argc, argv);
  if (!logFile.empty() && !engine::Debug::AddGameLogFile(logFile)) {
    std::cerr << "golf: cannot write the log file " << logFile << "\n";
    return 2;
  }

  try {
    engine::Settings::LoadForStartup(argc, argv);
  } catch (const engine::SettingsError& e) {
    std::cerr << "golf: " << e.what() << "\n";
    return 2;
  }
  if (!dataDir.empty()) engine::Application::SetPersistentDataPath(dataDir);
  const std::filesystem::path data = engine::Application::persistentDataPath();
  engine::Prefs::Use(engine::OpenSqlitePrefs((data / "prefs.sqlite").string()));
  engine::SecureStore::Use(engine::CreateSystemSecureStore((data / "secure" / "credentials").string()));

  std::unique_ptr<golf::LocalService> localService;
  try {
    localService = golf::LocalService::StartIfNeeded((data / "service").string());
  } catch (const std::exception& e) {
    std::cerr << "golf: the local game service could not start: " << e.what() << "\n";
    return 2;
  }

  engine::Engine engine;
  std::unique_ptr<engine::GameHost> host;
  if (!headless) {
    engine::GameHostOptions options;
    options.window.title = "Golf";
    options.window.hidden = !screenshot.empty();
    options.maxFrames = frames;
    std::string error;
    host = engine::GameHost::Create(engine, options, error);
    if (!host) {
      std::cerr << "golf: " << error << "\n";
      return 2;
    }
    engine::SdlAudioBackend::Install();
  }
  golf::RegisterGameSounds();
  engine::LocalizationManager::LoadFromResources("localization/");
  engine::LocalizationManager::SetCurrentLanguage("English");

  golf::RegisterMessageBoxPopup();
  auto* services = engine::GameObject::Create("Services");
  engine::DontDestroyOnLoad(services);
  services->AddComponent<golf::LocalNotificationManager>(engine::CreateNotificationScheduler(openedFromNotification));
  services->AddComponent<golf::SupportChatAdapter>(engine::CreateSupportSdk());

  // The first scene signs in; the desynchronisation dialog reloads it to sign in afresh.
  golf::InitScene::Register(engine::CreateRewardedAdsSdk());
  golf::PlaceholderMainMenu::Register();
  engine::SceneManager::LoadScene(golf::InitScene::Name);

  if (headless) return RunHeadless(engine, frames);

  if (engine::DebugPanel::Attach(*host)) {
    engine::DebugPanel::Register(golf::DebugOptions::Current().Panel());
    // The game's own counter replaces the panel's.
    engine::DebugPanel::showFrameRate = false;
    golf::BuildFpsCounter();
  }
  engine::AudioController::PlayMusic("MenuMusic", 0.6f, 1.0f);
  if (!screenshot.empty()) {
    // Let the sign-in finish (or fail) before the picture is taken; on a first start the picture
    // shows the consent the game waits for.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!InMainMenu() && !WaitingForConsent() && std::chrono::steady_clock::now() < deadline && host->Step(1.0 / 60.0)) {
    }
    for (int i = 0; i < 90; ++i) host->Step(1.0 / 60.0);
    auto picture = host->RenderFrame();
    if (!picture.WritePng(screenshot)) {
      std::cerr << "golf: could not write " << screenshot << "\n";
      return 1;
    }
    return InMainMenu() || WaitingForConsent() ? 0 : 1;
  }
  return host->Run();
}
