#pragma once
// The game's scenes and what they share for the life of the process: the first scene "Init" with
// the surviving object (loading screen, service clock, ads and the match controller), the hub
// "MainMenu", the three course scenes with the app's results screen, and the dialogs.
#include <memory>

namespace engine {
class RewardedAdsSdk;
}

namespace golf {

class BackendMatchService;
class GameController;
struct GameCatalogue;

class GameScenes {
 public:
  // The ads service shows its ads through adsSdk.
  explicit GameScenes(std::shared_ptr<engine::RewardedAdsSdk> adsSdk);
  ~GameScenes();
  GameScenes(const GameScenes&) = delete;
  GameScenes& operator=(const GameScenes&) = delete;

  // Registers every scene and popup; load InitScene::Name to start.
  void Register();

  // The packed catalogue, read on first use.
  const std::shared_ptr<GameCatalogue>& Catalogue();
  // The match controller, once the first scene has made it.
  static GameController* Controller();
  // Loads what a course needs into the match controller, once.
  void PrepareCourses();

 private:
  std::shared_ptr<engine::RewardedAdsSdk> adsSdk;
  std::shared_ptr<GameCatalogue> catalogue;
  std::unique_ptr<BackendMatchService> matchService;
};

}  // namespace golf
