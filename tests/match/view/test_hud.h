#pragma once
// The match HUD assembled the way an environment scene holds it: a screen canvas whose aiming
// surface carries the shot input, the hint ring, the line knob, the countdown and label texts,
// the 3D tension and aim lines, and the standings table with six rows.
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "match/view/game_window_holder.h"
#include "match/view/pre_result_table.h"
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

}  // namespace golf::testing
