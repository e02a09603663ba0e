#include "app/game_run.h"

#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/autoplay.h"
#include "app/debug_options.h"
#include "app/fps_layout.h"
#include "app/gdpr_controller.h"
#include "app/game_scenes.h"
#include "app/init_scene.h"
#include "app/local_notification_manager.h"
#include "app/local_service.h"
#include "app/main_menu_scene.h"
#include "app/message_box.h"
#include "app/named_screen.h"
#include "app/support_chat_adapter.h"
#include "content/sounds/game_sounds.h"
#include "engine/audio/audio_controller.h"
#include "engine/audio/sdl_audio_backend.h"
#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/scene_manager.h"
#include "engine/core/secure_store.h"
#include "engine/core/settings.h"
#include "engine/debug/debug_panel.h"
#include "engine/platform/notification_scheduler.h"
#include "engine/platform/rewarded_ads.h"
#include "engine/platform/support_sdk.h"
#include "engine/render/game_host.h"
#include "engine/render/screen.h"
#include "engine/ui/localization.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_button.h"
#include "model/profile.h"

namespace golf {
namespace {

constexpr double FrameTime = 1.0 / 60.0;
constexpr int HeadlessScreenWidth = 1280, HeadlessScreenHeight = 720;
// Real time a check may take: the sign-in, and each autoplayed match on top.
constexpr auto SignInTimeLimit = std::chrono::seconds(30);
constexpr auto MatchTimeLimit = std::chrono::seconds(120);

// Nobody can answer a dialog in a headless run: its text is the run's answer.
const MessageBox* OpenDialog() {
  for (const MessageBox* box : engine::FindObjectsOfType<MessageBox>()) return box;
  return nullptr;
}

// Nobody can read the privacy terms in a run that checks something either: it starts the way a
// player would who presses start at once.
void AcceptConsentIfAsked() {
  for (GDPR_Controller* consent : engine::FindObjectsOfType<GDPR_Controller>()) {
    if (consent->startButton && consent->startButton->gameObject().activeInHierarchy()) consent->startButton->ExecuteClick();
  }
}

// The settings without which the sign-in cannot begin: the build's route configuration and the
// identity pool. Better said at the start than as a fatal error after the logo.
std::string MissingSettings() {
  const char* route = engine::Application::environment() == engine::GameEnvironment::Development
                          ? "DevelopmentRouteConfigUrl"
                          : "StoreRouteConfigUrl";
  std::string missing;
  for (const char* key : {route, "CognitoIdentityEndpoint"}) {
    if (!engine::Settings::Has(key)) missing += (missing.empty() ? "" : ", ") + std::string(key);
  }
  return missing;
}

bool InMainMenu() { return MainMenuScene::Current() != nullptr; }

void PrintSignIn() {
  Profile& p = Profile::Instance();
  std::cout << "Signed in as " << p.ID() << ": " << p.Coins << " coins, " << p.Gems << " gems, " << p.Cups << " cups"
            << std::endl;
}

// What a run that checks something waits for, and how it ends.
class RunGoal {
 public:
  explicit RunGoal(const GameOptions& options) : options(options) {
    if (!options.screen.empty()) {
      screen = engine::GameObject::Create("NamedScreen")->AddComponent<NamedScreen>();
      screen->screen = options.screen;
    }
  }

  bool Checks() const { return options.headless || options.autoplay > 0 || screen || !options.screenshot.empty(); }
  std::chrono::steady_clock::duration TimeLimit() const { return SignInTimeLimit + MatchTimeLimit * (options.autoplay + (screen ? 1 : 0)); }

  // Called once per frame; true once the goal is reached.
  bool Reached() {
    if (screen) return screen->Ready();
    if (!InMainMenu()) return false;
    if (!signedIn) {
      signedIn = true;
      PrintSignIn();
    }
    if (options.autoplay == 0) return options.headless || settledFrames++ >= SettleFrames;
    if (!autoplay) {
      autoplay = engine::GameObject::Create("Autoplay")->AddComponent<Autoplay>();
      autoplay->matches = options.autoplay;
      autoplay->mode = options.mode;
      autoplay->setting = options.setting;
      autoplay->MatchPlayed.Subscribe([](const AutoplayResult& r) { std::cout << r.Line() << std::endl; });
    }
    return autoplay->Done();
  }

  // Why the goal cannot be reached; empty while all is well.
  std::string Failure() const {
    if (screen && !screen->Failure().empty()) return screen->Failure();
    if (autoplay && !autoplay->Failure().empty()) return autoplay->Failure();
    return {};
  }

  bool WantsConsent() const { return !screen; }

 private:
  // A picture of the main menu waits for its fade and counters.
  static constexpr int SettleFrames = 150;
  const GameOptions& options;
  NamedScreen* screen = nullptr;
  Autoplay* autoplay = nullptr;
  bool signedIn = false;
  int settledFrames = 0;
};

engine::PixelBuffer Picture(engine::GameHost& host) {
  if (!host.afterPresent) return host.RenderFrame(FrameTime);
  // The debug panel draws over the presented frame: the picture is what the window shows.
  host.Step(FrameTime);
  host.renderer().Present(host.window().width(), host.window().height());
  host.afterPresent();
  return host.renderer().ReadWindowPixels(host.window().width(), host.window().height());
}

}  // namespace

int GameRun::Run(int argc, const char* const* argv) {
  if (options.headless && !options.screenshot.empty()) {
    std::cerr << "golf: a picture needs a window; --screenshot cannot go with --headless\n";
    return StartupFailedExitCode;
  }
  if (!options.logFile.empty() && !engine::Debug::AddGameLogFile(options.logFile)) {
    std::cerr << "golf: cannot write the log file " << options.logFile << "\n";
    return StartupFailedExitCode;
  }
  try {
    engine::Settings::LoadForStartup(argc, argv);
  } catch (const engine::SettingsError& e) {
    std::cerr << "golf: " << e.what() << "\n";
    return StartupFailedExitCode;
  }
  if (!options.dataDir.empty()) engine::Application::SetPersistentDataPath(options.dataDir);
  const std::filesystem::path data = engine::Application::persistentDataPath();
  engine::Prefs::Use(engine::OpenSqlitePrefs((data / "prefs.sqlite").string()));
  engine::SecureStore::Use(engine::CreateSystemSecureStore((data / "secure" / "credentials").string()));

  std::unique_ptr<LocalService> localService;
  try {
    localService = LocalService::StartIfNeeded((data / "service").string());
  } catch (const std::exception& e) {
    std::cerr << "golf: the local game service could not start: " << e.what() << "\n";
    return StartupFailedExitCode;
  }
  if (const std::string missing = MissingSettings(); !missing.empty()) {
    std::cerr << "golf: the settings lack " << missing << " (settings/schema.json lists every key)\n";
    return StartupFailedExitCode;
  }

  engine::Engine engine;
  std::unique_ptr<engine::GameHost> host;
  if (options.headless) {
    // No window, but the screens and the shots are laid out on a screen of the usual size.
    engine::Screen::SetResolution(HeadlessScreenWidth, HeadlessScreenHeight);
  } else {
    engine::GameHostOptions hostOptions;
    hostOptions.window.title = "Golf";
    hostOptions.window.hidden = !options.screenshot.empty();
    hostOptions.maxFrames = options.frames;
    std::string error;
    host = engine::GameHost::Create(engine, hostOptions, error);
    if (!host) {
      std::cerr << "golf: " << error << "\n";
      return StartupFailedExitCode;
    }
    engine::SdlAudioBackend::Install();
  }
  RegisterGameSounds();
  engine::LocalizationManager::LoadFromResources("localization/");
  engine::LocalizationManager::SetCurrentLanguage("English");

  auto* services = engine::GameObject::Create("Services");
  engine::DontDestroyOnLoad(services);
  services->AddComponent<LocalNotificationManager>(engine::CreateNotificationScheduler(options.openedFromNotification));
  services->AddComponent<SupportChatAdapter>(engine::CreateSupportSdk());

  GameScenes scenes(engine::CreateRewardedAdsSdk());
  scenes.Register();
  engine::SceneManager::LoadScene(InitScene::Name);
  if (host) {
    if (engine::DebugPanel::Attach(*host)) {
      engine::DebugPanel::Register(DebugOptions::Current().Panel());
      // The game's own counter replaces the panel's.
      engine::DebugPanel::showFrameRate = false;
      BuildFpsCounter();
    }
    engine::AudioController::PlayMusic("MenuMusic", 0.6f, 1.0f);
  }

  RunGoal goal(options);
  if (!goal.Checks()) return host->Run();
  // Frames of virtual time, as fast as the network answers; bounded in real time too.
  const auto deadline = std::chrono::steady_clock::now() + goal.TimeLimit();
  for (int frame = 0; options.frames == 0 || frame < options.frames; ++frame) {
    if (!host) {
      engine.Frame(FrameTime);
    } else if (!host->Step(FrameTime)) {
      break;
    }
    if (goal.WantsConsent()) AcceptConsentIfAsked();
    if (engine.quitRequested()) return engine.exitCode();
    if (const MessageBox* dialog = OpenDialog(); dialog && options.screen != "dialog") {
      std::cerr << "golf: " << (dialog->titleText ? dialog->titleText->text : "") << ": "
                << (dialog->messageText ? dialog->messageText->text : "") << "\n";
      return 1;
    }
    if (const std::string failure = goal.Failure(); !failure.empty()) {
      std::cerr << "golf: " << failure << "\n";
      return 1;
    }
    if (goal.Reached()) {
      if (options.screenshot.empty()) return 0;
      if (!Picture(*host).WritePng(options.screenshot)) {
        std::cerr << "golf: could not write " << options.screenshot << "\n";
        return 1;
      }
      return 0;
    }
    if (std::chrono::steady_clock::now() > deadline) break;
  }
  std::cerr << "golf: " << (Profile::Instance().ID().empty() ? "sign-in did not succeed" : "the run did not finish in time")
            << "\n";
  return 1;
}

}  // namespace golf
