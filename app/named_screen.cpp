/*
 * Walks the game to the wanted screen, one step per Update, until either ready or failure is set,
 * after which Update does nothing. A running countdown comes first, then the consent step, the
 * loading screen, a started autoplay, and last the settled main menu. OpenFromMenu runs once and
 * either opens a menu screen directly or creates the Autoplay that plays on to a match screen.
 * Apart from loading and matchmaking, which are judged by the game's state, a reached screen gets
 * a countdown through SettleFor before it counts as ready.
 */
#include "app/named_screen.h"

#include "app/autoplay.h"
#include "app/bottom_bar.h"
#include "app/bottom_bar_button.h"
#include "app/gdpr_controller.h"
#include "app/init.h"
#include "app/main_menu_controller.h"
#include "app/main_menu_navigation.h"
#include "app/main_menu_scene.h"
#include "app/matchmaking_player_row.h"
#include "app/matchmaking_view.h"
#include "app/splash_screen_controller.h"
#include "app/tolvane_backend_delegates.h"
#include "engine/core/time.h"
#include "engine/debug/debug_panel.h"
#include "engine/ui/navigation_graph.h"
#include "engine/ui/ui_button.h"

namespace golf {
namespace {

// How long each screen's own animations take before it is worth a look.
constexpr float MenuSettle = 2.5f;   // the fade out and the top bar's count
constexpr float ScreenSettle = 1.2f;
constexpr float LoadingAt = 1.1f;    // the logo's second word still growing

Init* FirstScene() {
  for (Init* init : engine::FindObjectsOfType<Init>()) return init;
  return nullptr;
}

// The button must be active with all its parents; an existing but hidden one does not count as
// asking.
bool ConsentAsked(Init* init) {
  return init && init->gdprController && init->gdprController->startButton &&
         init->gdprController->startButton->gameObject().activeInHierarchy();
}

// Being on the Home node is not enough, since a splash screen may still lie over the menu.
bool MenuSettled(MainMenuScene* menu) {
  if (!menu || menu->navigation->activeNode() != MainMenuNavigation::Home) return false;
  for (SplashScreenController* splash : engine::FindObjectsOfType<SplashScreenController>()) {
    if (splash->IsCovering()) return false;
  }
  return true;
}

// A name without a stage of its own maps to Results.
Autoplay::Stage StageOf(const std::string& screen) {
  if (screen == "course-choice") return Autoplay::Stage::CourseChoice;
  if (screen == "matchmaking") return Autoplay::Stage::Matchmaking;
  if (screen == "hole") return Autoplay::Stage::Hole;
  return Autoplay::Stage::Results;
}

}  // namespace

void NamedScreen::Awake() { engine::DontDestroyOnLoad(&gameObject()); }

// Only the first call starts the countdown. Update's branches can ask again, and restarting would
// push the end away; a negative settleLeft means none is running.
void NamedScreen::SettleFor(float seconds) {
  if (settleLeft < 0) settleLeft = seconds;
}

void NamedScreen::Update() {
  if (ready || !failure.empty()) return;
  if (settleLeft >= 0) {
    settleLeft -= engine::Time::deltaTime();
    ready = settleLeft <= 0;
    return;
  }
  Init* init = FirstScene();
  if (screen == "consent") {
    // The picture needs both the button and the finished logo. A login that has started without
    // them means the question will not come, so waiting would never end.
    if (ConsentAsked(init) && init->splashScreen && init->splashScreen->LogoShowed) SettleFor(0.2f);
    else if (init && init->loginStarted()) failure = "the consent was given before; start with a fresh --data folder";
    return;
  }
  if (ConsentAsked(init)) init->gdprController->startButton->ExecuteClick();
  if (screen == "loading") {
    if (init && init->signInPhaseStarted() && engine::Time::time() >= LoadingAt) ready = true;
    return;
  }
  if (autoplay) {
    if (!autoplay->Failure().empty()) failure = autoplay->Failure();
    if (!autoplay->Stopped()) return;
    // Matchmaking gets no countdown because the course opens by itself soon after the last
    // opponent, so a fixed wait could miss the screen.
    if (screen != "matchmaking") {
      SettleFor(screen == "results" ? 3.0f : ScreenSettle);
      return;
    }
    // Every opponent found, the course not yet opened.
    MainMenuScene* menu = MainMenuScene::Current();
    MatchmakingView* view = menu ? menu->Matchmaking(GameMode::Classic) : nullptr;
    // The opponents appear one by one, so the last row is the one to watch.
    if (view && !view->rows.back()->IsSearching()) ready = true;
    return;
  }
  if (!opened && MenuSettled(MainMenuScene::Current())) OpenFromMenu();
}

void NamedScreen::OpenFromMenu() {
  // Set before the step so that later frames do not open the screen again.
  opened = true;
  MainMenuScene& menu = *MainMenuScene::Current();
  if (screen == "main-menu") {
    SettleFor(MenuSettle);
  } else if (screen == "free-rewards") {
    menu.menu.controller->ShowRewardsPopup();
    SettleFor(ScreenSettle);
  } else if (screen == "bag") {
    menu.menu.bottomBar->clubButton->Button()->ExecuteClick();
    SettleFor(ScreenSettle);
  } else if (screen == "dialog") {
    // Held in a member because the dialog stays open, waiting for an answer, long after this call
    // returns.
    dialog = std::make_unique<engine::Task<void>>(TolvaneBackendDelegates::GetBackendCallbacks().message(DialogMessage));
    SettleFor(ScreenSettle);
  } else if (screen == "debug-panel") {
    engine::DebugPanel::SetOpen(true);
    SettleFor(ScreenSettle);
  } else {
    // The remaining names need a match; from the next Update the autoplay branch takes over and
    // watches for this stage.
    autoplay = engine::GameObject::Create("NamedScreenAutoplay")->AddComponent<Autoplay>();
    autoplay->mode = GameMode::Classic;
    autoplay->setting = SettingType::GreenPark;
    autoplay->stopAt = StageOf(screen);
  }
}

}  // namespace golf
