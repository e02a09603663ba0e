#pragma once
// Which screen of the main menu scene is up: one navigation graph with a node per screen. The
// mode buttons enter the course choice of their mode, the course choice enters matchmaking (the
// matchmaking screen goes to its own node), the bag button enters the bag and the home button
// returns to the menu; the top bar's title follows the node.
#include <string>

namespace engine {
class NavigationGraph;
}

namespace golf {

class MainMenuScene;

struct MainMenuNavigation {
  static constexpr const char* Home = "MainMenu";
  static constexpr const char* ChooseLevelClassic = "ChooseLevelClassic";
  static constexpr const char* ChooseLevelRace = "ChooseLevelRace";
  static constexpr const char* MatchmakingClassic = "MatchmakingClassic";
  static constexpr const char* MatchmakingRace = "MatchmakingRace";
  static constexpr const char* Bag = "Bag";

  // On the scene's canvas; binds the menu's navigation buttons.
  static engine::NavigationGraph* Build(MainMenuScene& scene);
};

}  // namespace golf
