#pragma once
// The match's real HUD on a test screen, and the view of a whole match on the test environment,
// whose scene has no camera rig: a main camera that stands behind the player's resting ball.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "match/view/game_window_holder.h"
#include "match/view/match_hud_layout.h"
#include "match/view/pre_result_table.h"
#include "match/view/shot_input_driver.h"
#include "match/view/uigb_controller.h"

namespace golf::testing {

// The game's HUD on a 1280x720 screen, aiming the given player's ball.
MatchHudLayout ScreenHud(Player* you);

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
  std::optional<MatchHudLayout> hud;
  engine::Camera* camera = nullptr;
  ShotInputDriver* driver = nullptr;

  void BuildWith(const std::string& sceneName, std::function<engine::Vector3()> cup);
};

}  // namespace golf::testing
