#pragma once
// The match HUD assembled the way an environment scene holds it: a screen canvas whose aiming
// surface carries the shot input, the hint ring, the line knob, the countdown and label texts,
// the 3D tension and aim lines, and the standings table with six rows.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "match/view/game_window_holder.h"
#include "match/view/pre_result_table.h"
#include "match/view/shot_input_driver.h"
#include "match/view/uigb_controller.h"

namespace golf::testing {

struct TestHud {
  engine::GameObject* canvas = nullptr;
  UIGBController* hud = nullptr;
  PreResultTable* table = nullptr;
  GameWindowHolder* windows = nullptr;

  // Under the given player's ball, which the HUD aims; the screen is 1280x720.
  explicit TestHud(Player* you);
};

// A main camera behind and above `ball`, looking along +z past it.
engine::Camera* MakeBallCamera(const engine::Vector3& ball);

// Stands the main camera behind the player's resting ball, facing the point the shots should
// go to, whenever no shot is being aimed: the view a player lines a shot up from, standing in
// for the camera rig where only the HUD matters.
class FollowBallCamera : public engine::Behaviour {
 public:
  engine::ObjectPtr<UIGBController> hud;
  std::function<engine::Vector3()> target;

  void LateUpdate() override;
};

// The view of a whole match for tests and benchmarks: every time the environment scene loads,
// its HUD, a main camera behind the player's ball and the input driver aiming at `cup()`.
struct TestMatchView {
  std::unique_ptr<TestHud> hud;
  engine::Camera* camera = nullptr;
  ShotInputDriver* driver = nullptr;

  void BuildWith(const std::string& sceneName, std::function<engine::Vector3()> cup);
};

}  // namespace golf::testing
