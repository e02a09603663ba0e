#pragma once
// Keeps every canvas at least 1550 units wide: the canvas matches the screen's height, unless
// that would leave it narrower, in which case the width-or-height match moves toward the width
// just enough (on narrow phones the menus would otherwise be cut at the sides).
#include "engine/core/game_object.h"

namespace engine {
class CanvasScaler;
}

namespace golf {

class ScreenScaler : public engine::Behaviour {
 public:
  static constexpr float MinimumLogicalWidth = 1550;

  // The match factor for a screen of w x h pixels and the canvas's reference resolution.
  static float MatchFor(engine::Vector2 screen, engine::Vector2 reference);

  void Awake() override;
};

}  // namespace golf
