#pragma once
// Builds the main menu's object tree: the top bar, the ball preview, the two mode buttons, the
// free rewards and support buttons, the language buttons and the bottom bar.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/reactive_property.h"
#include "online/backend_delegates.h"

namespace engine {
class Transform;
class UIButton;
}  // namespace engine

namespace golf {

class AnalyticsService;
class BottomBar;
class LanguageButton;
class MainMenuBallRender;
class MainMenuController;
class MainMenuView;
class TimerService;
class TopBar;

struct MainMenuContent {
  TimerService* timerService = nullptr;
  AnalyticsService* analytics = nullptr;
  std::function<void()> openSupportConversation;
  const engine::ReactiveProperty<bool>* supportAvailableNews = nullptr;
  std::optional<BackendDelegates> backendCallbacks;
  // One language button each.
  std::vector<std::string> languages{"English", "German"};
};

struct MainMenuScreen {
  MainMenuController* controller = nullptr;
  MainMenuView* view = nullptr;
  TopBar* topBar = nullptr;
  BottomBar* bottomBar = nullptr;
  MainMenuBallRender* ball = nullptr;
  engine::UIButton* classicButton = nullptr;
  engine::UIButton* raceButton = nullptr;
  std::vector<LanguageButton*> languageButtons;
};

// The top bar of the menu and of the results, stretched along the parent's top edge.
TopBar* BuildTopBar(engine::Transform* parent);
MainMenuScreen BuildMainMenu(engine::Transform* parent, MainMenuContent content);

}  // namespace golf
