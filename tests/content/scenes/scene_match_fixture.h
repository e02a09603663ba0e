/*
 * Wires a whole match for the tests that derive from it. The constructor registers the scene hook
 * and fills in a game controller; Start then seeds the random numbers, starts a course and runs
 * frames until play is in progress. The hook fills `hud` and `driver` when a scene is built, so
 * `driver` is null before that. It also hands over `planner` at that moment, so a test sets the
 * planner before it calls Start.
 */
#pragma once
// A real match headless: the game's holes, replays and participant template, the environment
// scenes with their HUD, and the input driver the scene's hook places, playing with `planner`.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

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

namespace golf::testing {

class SceneMatchFixture : public ::testing::Test {
 protected:
  SceneMatchFixture() {
    EnvironmentScene::RegisterAll([this](SettingType, const MatchHudLayout& hud) {
      this->hud = hud;
      driver = engine::GameObject::Create("Input driver")->AddComponent<ShotInputDriver>();
      driver->hud = hud.hud;
      driver->planner = planner;
    });
    auto* go = engine::GameObject::Create("GameController");
    // Stays inactive until the template, levels, records, avatars and dependencies are all in
    // place; only then is it switched on.
    go->SetActive(false);
    fader = go->AddComponent<HeadlessScreenFader>();
    controller = go->AddComponent<GameController>();
    controller->playerTemplate = MakePlayerViewPrefab(MatchContent::PlayerSettings(), {});
    // Dressed as the game shows them: the camera rig and the looks come with the dressing.
    controller->settingLevelsList = MatchContent::SettingLevelsList(HoleDressing::For);
    controller->recordsDictionary = MatchContent::Records();
    for (int i = 0; i < 6; ++i) avatars.push_back(std::make_shared<int>(i));
    controller->playerAvatarList = avatars;
    MatchDependencies deps;
    deps.fader = fader;
    controller->SetDependencies(deps);
    // A course brings its own scene, and the controller has to outlive that scene change.
    engine::DontDestroyOnLoad(go);
    go->SetActive(true);
    controller->SetEnemyNames({"Ann", "Bob", "Cid", "Dan", "Eve"});
  }

  // Aims straight at the current hole's cup.
  ShotInputDriver::ShotPlanner AimAtTheCup() {
    // The cup is looked up at each shot, so one planner follows the match from hole to hole and
    // can be made before a course exists.
    return [this](const BallPhysics& ball) {
      const Level& level = controller->CurrentCourse()->CurrentLevel();
      return ShotInputDriver::AimAt(level.finishTriggers[0]->transform().position())(ball);
    };
  }

  // A failed ASSERT leaves only this method; the calling test goes on unless it checks for the
  // failure.
  void Start(SettingType setting, GameMode mode, uint32_t seed = 3) {
    engine::Random::InitState(seed);
    ASSERT_TRUE(controller->StartCourse(setting, mode));
    ASSERT_TRUE(WaitFor(GameState::InProgress));
  }
  bool WaitFor(GameState s, int maxFrames = 60 * 60) {
    return runner.RunUntil([&] { return controller->State() == s; }, maxFrames);
  }

  // Declared first, so the engine exists before the constructor creates objects and is destroyed
  // after the other members.
  engine::HeadlessRunner runner;
  ShotInputDriver::ShotPlanner planner;
  GameController* controller = nullptr;
  HeadlessScreenFader* fader = nullptr;
  std::vector<MatchParticipants::Avatar> avatars;
  MatchHudLayout hud;
  ShotInputDriver* driver = nullptr;
};

}  // namespace golf::testing
