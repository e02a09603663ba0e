#pragma once
// The hub scene, "MainMenu": one canvas with the main menu (top bar, ball preview, mode buttons,
// free rewards and support buttons, language buttons, bottom bar), the course choice and the
// matchmaking screen of each mode, the not-enough-coins view and the bag; the free rewards popup
// on the popup canvas, and the reward flight in front of everything. The scene's navigation graph
// owns which screen is up (see main_menu_navigation.h).
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "app/main_menu_layout.h"
#include "common/game_mode.h"
#include "engine/core/game_object.h"
#include "online/backend_delegates.h"

namespace engine {
class NavigationGraph;
}

namespace golf {

class AnalyticsService;
class ChooseLevelView;
class ClubMenuView;
class GameController;
class MatchmakingView;
class NoCoinsMenu;
class SupportChatAdapter;
class TimerService;
class UIRewardMoveParticles;
struct GameCatalogue;

// What the menu takes from the services that outlive it.
struct MainMenuSceneContent {
  GameController* gameController = nullptr;
  std::shared_ptr<GameCatalogue> catalogue;
  TimerService* timerService = nullptr;
  AnalyticsService* analytics = nullptr;
  SupportChatAdapter* support = nullptr;
  std::optional<BackendDelegates> backendCallbacks;
  // Runs when a matchmaking screen starts showing: the course it leads to needs the match's
  // content, which the menu itself does not.
  std::function<void()> matchmakingStarting;
};

// The scene's screens, on the scene's canvas, for whoever drives or inspects them.
class MainMenuScene : public engine::Behaviour {
 public:
  static constexpr const char* Name = "MainMenu";
  static constexpr int PopupCanvasOrder = 1000, FlightCanvasOrder = 1100;

  MainMenuScreen menu;
  std::array<ChooseLevelView*, 2> courseChoice{};  // by GameMode
  std::array<MatchmakingView*, 2> matchmaking{};   // by GameMode
  NoCoinsMenu* noCoins = nullptr;
  ClubMenuView* bag = nullptr;
  UIRewardMoveParticles* rewardMoveParticles = nullptr;
  engine::NavigationGraph* navigation = nullptr;

  ChooseLevelView* CourseChoice(GameMode mode) const { return courseChoice.at(static_cast<size_t>(mode)); }
  MatchmakingView* Matchmaking(GameMode mode) const { return matchmaking.at(static_cast<size_t>(mode)); }

  // Builds the scene's objects into the current scene.
  static MainMenuScene* Build(const MainMenuSceneContent& content);
  // The scene that is loaded, if any.
  static MainMenuScene* Current();
};

}  // namespace golf
