#pragma once
// A real match: the game's holes, replays and participant template, the environment scenes with
// their HUD, and the input driver the scene's hook places, playing with `planner`. Headless
// unless a host is put on `runner`'s engine; for tests and benchmarks.
#include <memory>
#include <string>
#include <vector>

#include "content/catalogue/game_catalogue.h"
#include "content/holes/match_content.h"
#include "content/scenes/environment_scene.h"
#include "content/scenes/hole_dressing.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "match/course.h"
#include "match/game_controller.h"
#include "match/headless_screen_fader.h"
#include "match/level.h"
#include "match/player.h"
#include "match/trigger_enter_event.h"
#include "match/view/player_view_prefab.h"
#include "match/view/shot_input_driver.h"
#include "match/view/uigb_controller.h"
#include "model/profile.h"

namespace golf::testing {

struct SceneMatch {
  SceneMatch() {
    EnvironmentScene::RegisterAll([this](SettingType, const MatchHudLayout& hud) {
      this->hud = hud;
      driver = engine::GameObject::Create("Input driver")->AddComponent<ShotInputDriver>();
      driver->hud = hud.hud;
      driver->planner = planner;
    });
    auto* go = engine::GameObject::Create("GameController");
    go->SetActive(false);
    fader = go->AddComponent<HeadlessScreenFader>();
    controller = go->AddComponent<GameController>();
    // The participants wear the catalogue's balls, as in the game.
    auto catalogue = std::make_shared<GameCatalogue>(GameCatalogue::Load());
    PlayerViewSettings looks;
    looks.ballList = std::shared_ptr<const BallList>(catalogue, &catalogue->balls);
    looks.trailColors = {engine::Color(1, 1, 1), engine::Color(1, 0.6f, 0.2f)};
    controller->playerTemplate = MakePlayerViewPrefab(MatchContent::PlayerSettings(), looks);
    // Dressed as the game shows them: the camera rig and the looks come with the dressing.
    controller->settingLevelsList = MatchContent::SettingLevelsList(HoleDressing::For);
    controller->recordsDictionary = MatchContent::Records();
    for (int i = 0; i < 6; ++i) avatars.push_back(std::make_shared<int>(i));
    controller->playerAvatarList = avatars;
    // The player's ball is the profile's choice; a fresh player's is the catalogue's first.
    Profile::Instance().CurrentBall = catalogue->balls.List.front().Name;
    MatchDependencies deps;
    deps.fader = fader;
    deps.profile = &Profile::Instance();
    controller->SetDependencies(deps);
    engine::DontDestroyOnLoad(go);
    go->SetActive(true);
    controller->SetEnemyNames({"Ann", "Bob", "Cid", "Dan", "Eve"});
  }

  // Aims straight at the current hole's cup.
  ShotInputDriver::ShotPlanner AimAtTheCup() {
    return [this](const BallPhysics& ball) {
      const Level& level = controller->CurrentCourse()->CurrentLevel();
      return ShotInputDriver::AimAt(level.finishTriggers[0]->transform().position())(ball);
    };
  }

  // Starts a match and runs until shots are possible.
  bool Start(SettingType setting, GameMode mode, uint32_t seed = 3) {
    engine::Random::InitState(seed);
    return controller->StartCourse(setting, mode) && WaitFor(GameState::InProgress);
  }
  bool WaitFor(GameState s, int maxFrames = 60 * 60) {
    return runner.RunUntil([&] { return controller->State() == s; }, maxFrames);
  }

  engine::HeadlessRunner runner;
  ShotInputDriver::ShotPlanner planner;
  GameController* controller = nullptr;
  HeadlessScreenFader* fader = nullptr;
  std::vector<MatchParticipants::Avatar> avatars;
  MatchHudLayout hud;
  ShotInputDriver* driver = nullptr;
};

}  // namespace golf::testing
