/*
 * Plays each match as a chain of phases, with Update running at most one phase handler per frame:
 * Menu, CourseChoice, Matchmaking, Match, Results, Returning, then Menu again. A handler polls the
 * live scene and returns when what it needs is not there yet, so waiting is simply trying again
 * next frame. The mode and setting picked in the Menu phase stay in currentMode and currentSetting
 * for the later phases to read. waitLeft spaces the presses out, and Done() halts the stepping at
 * the match count, at a requested stage or on a failure.
 */
#include "app/autoplay.h"

#include <algorithm>
#include <cstdio>

#include "app/choose_level_scroll_view.h"
#include "app/choose_level_scroll_view_cell.h"
#include "app/choose_level_view.h"
#include "app/course_scene_view.h"
#include "app/main_menu_navigation.h"
#include "app/main_menu_scene.h"
#include "app/matchmaking_view.h"
#include "app/splash_screen_controller.h"
#include "app/win_lose_view.h"
#include "common/common_utils.h"
#include "content/bot/bot_shot_planner.h"
#include "content/holes/match_content.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/navigation_graph.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_view.h"
#include "match/game_controller.h"
#include "match/player_data.h"
#include "match/view/uigb_controller.h"
#include "model/config_service.h"
#include "model/level_data.h"
#include "model/profile.h"

namespace golf {
namespace {

constexpr GameMode Modes[] = {GameMode::Classic, GameMode::Race};

// False also when the configuration is absent or has no entry for the setting, so such a setting
// is passed over like one that costs too much. A balance equal to the fee is enough.
bool Affordable(SettingType setting) {
  const auto& config = ConfigService::Instance().Config();
  if (!config || !config->Settings) return false;
  for (const ConfigSetting& entry : *config->Settings) {
    if (entry.Setting == setting) return Profile::Instance().Coins >= entry.EntryFee;
  }
  return false;
}

// A screen counts as up from the moment its show animation runs, not only once that has ended. A
// null screen or one without a UIView is not up.
bool Up(const engine::Behaviour* screen) {
  if (!screen || !screen->gameObject().activeInHierarchy()) return false;
  const auto* view = screen->GetComponent<engine::UIView>();
  return view && (view->IsVisible() || view->IsShowing());
}

// Without a game controller, or with a splash screen of another type, nothing counts as covering.
bool Covered() {
  GameController* controller = GameController::DoesInstanceExist();
  auto* splash = controller ? dynamic_cast<SplashScreenController*>(controller->SplashScreenController()) : nullptr;
  return splash && splash->IsCovering();
}

}  // namespace

std::string AutoplayResult::Line() const {
  char time_[32];
  // Two decimals, where std::to_string would print six: a time of 41.35 would come out as
  // 41.349998.
  std::snprintf(time_, sizeof time_, "%.2f", time);
  return "Match " + std::to_string(match) + ": " + CommonUtils::GetName(mode) + " " + CommonUtils::GetName(setting) +
         ": place " + std::to_string(place) + ", " + std::to_string(strokes) + " strokes, " + time_ + " s, won " +
         std::to_string(coinsWon) + " coins and " + std::to_string(cupsWon) + " cups, balance " +
         std::to_string(balance) + " coins";
}

// The phase and counters must outlive the scene changes between the menu and the course, so the
// object is kept across loads.
void Autoplay::Awake() { engine::DontDestroyOnLoad(&gameObject()); }

// Rebuilds the cycle from the mode and setting filters, then takes the first affordable entry from
// turn onwards. turn moves past the skipped entries too: with four entries, turn 1 and entry 1 too
// dear, entry 2 is returned and turn becomes 3.
std::optional<std::pair<GameMode, SettingType>> Autoplay::NextChoice() {
  std::vector<std::pair<GameMode, SettingType>> cycle;
  // Both modes on a setting before the next setting.
  for (SettingType s : MatchContent::PlayableSettings) {
    if (setting && *setting != s) continue;
    for (GameMode m : Modes) {
      if (!mode || *mode == m) cycle.emplace_back(m, s);
    }
  }
  // turn is never wrapped, only its use as an index is. An empty cycle, as when the wanted setting
  // is not a playable one, skips the loop and so never reaches the modulo by zero.
  for (size_t tried = 0; tried < cycle.size(); ++tried) {
    const auto choice = cycle[(turn + tried) % cycle.size()];
    if (Affordable(choice.second)) {
      turn += tried + 1;
      return choice;
    }
  }
  return std::nullopt;
}

// waitLeft keeps falling below zero while a phase polls; a press therefore assigns PressInterval
// afresh instead of adding to it.
bool Autoplay::Wait() {
  waitLeft -= engine::Time::deltaTime();
  return waitLeft > 0;
}

// An unset stopAt equals no stage. Once set, stopped is not cleared again, so Done() stays true
// from then on.
bool Autoplay::StopsAt(Stage stage) {
  if (stopAt == stage) stopped = true;
  return stopped;
}

void Autoplay::Fail(std::string why) {
  failure = std::move(why);
  engine::Debug::LogError("Autoplay: " + failure);
}

void Autoplay::Update() {
  // Done() comes first, so the countdown runs only while there is work left.
  if (Done() || Wait()) return;
  MainMenuScene* menu = MainMenuScene::Current();
  switch (phase) {
    case Phase::Menu:
      if (menu && menu->navigation->activeNode() == MainMenuNavigation::Home && !Covered()) PressMode(*menu);
      break;
    case Phase::CourseChoice:
      if (menu) TapSettingCard(*menu);
      break;
    case Phase::Matchmaking:
      if (CourseSceneView::Current()) phase = Phase::Match;
      break;
    case Phase::Match:
      DriveMatch();
      break;
    case Phase::Results:
      ReadResults();
      break;
    case Phase::Returning:
      if (menu) {
        // The match counts only now that the menu is back, so a MatchPlayed handler still sees the
        // old Played(). With matches at 1, Done() turns true here and no further mode is pressed.
        ++played;
        phase = Phase::Menu;
        waitLeft = PressInterval;
      }
      break;
  }
}

void Autoplay::PressMode(MainMenuScene& menu) {
  const auto choice = NextChoice();
  if (!choice) {
    Fail("no course setting is affordable with " + std::to_string(Profile::Instance().Coins) + " coins");
    return;
  }
  std::tie(currentMode, currentSetting) = *choice;
  (currentMode == GameMode::Race ? menu.menu.raceButton : menu.menu.classicButton)->ExecuteClick();
  phase = Phase::CourseChoice;
  waitLeft = PressInterval;
}

// Repeats a tap every PressInterval until matchmaking is up. That test comes first, so a tap that
// worked ends the phase instead of being followed by another.
void Autoplay::TapSettingCard(MainMenuScene& menu) {
  if (Up(menu.Matchmaking(currentMode))) {
    phase = Phase::Matchmaking;
    // The result can be ignored: the phase has already moved on, and Done() halts the next Update.
    StopsAt(Stage::Matchmaking);
    return;
  }
  ChooseLevelView* choice = menu.CourseChoice(currentMode);
  if (!Up(choice) || !choice->scrollView) return;
  if (StopsAt(Stage::CourseChoice)) return;
  const auto& types = LevelData::SettingIndexToSettingType;
  // Cards are ordered by SettingIndexToSettingType, the same table the carousel uses to turn a
  // card's index back into a setting.
  const auto index = static_cast<size_t>(std::find(types.begin(), types.end(), currentSetting) - types.begin());
  const auto& cells = choice->scrollView->cells();
  if (index >= cells.size()) return;  // the cards are made at the carousel's start
  // The first tap brings a side card to the centre, the next one starts it.
  cells[index]->LevelButton()->ExecuteClick();
  waitLeft = PressInterval;
}

void Autoplay::DriveMatch() {
  CourseSceneView* course = CourseSceneView::Current();
  if (!course) return;
  if (course->winLoseView && course->winLoseView->gameObject().activeInHierarchy()) {
    phase = Phase::Results;
    return;
  }
  if (course->gameController->State() == GameState::InProgress && StopsAt(Stage::Hole)) return;
  UIGBController* hud = UIGBController::DoesInstanceExist();
  // The driver on the HUD is its own marker: once it is there, later frames leave here, so a HUD
  // is not given a second one.
  if (!hud || hud->GetComponent<ShotInputDriver>()) return;
  auto* driver = hud->gameObject().AddComponent<ShotInputDriver>();
  driver->hud = hud;
  GameController& controller = *course->gameController;
  driver->planner = planner ? planner(controller) : BotShotPlanner::ForMatch(controller);
}

void Autoplay::ReadResults() {
  CourseSceneView* course = CourseSceneView::Current();
  WinLoseView* view = course ? course->winLoseView : nullptr;
  if (!view || !view->BackButton() || !view->BackButton()->gameObject().activeInHierarchy()) return;
  GameController& controller = *course->gameController;
  AutoplayResult result;
  // played rises only on the return to the menu, so the match being read is one ahead of it.
  result.match = played + 1;
  result.mode = currentMode;
  result.setting = currentSetting;
  result.place = controller.PlayerPlace();
  // Without the player's data, strokes and time keep their zero defaults.
  if (const auto& you = controller.YouData()) {
    result.strokes = you->TotalTurns();
    result.time = you->TotalTime();
  }
  result.coinsWon = view->coinsReward();
  result.cupsWon = view->cupsReward();
  result.balance = Profile::Instance().Coins;
  // Raised before the stop test, so listeners get the result even when the stage to stop at is
  // Results.
  MatchPlayed(result);
  if (StopsAt(Stage::Results)) return;
  view->BackButton()->ExecuteClick();
  phase = Phase::Returning;
}

}  // namespace golf
