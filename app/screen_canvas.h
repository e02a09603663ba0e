#pragma once
// A screen-space canvas as every canvas of the game has it: scaled to the screen by
// `ScreenScaler` (never narrower than its minimum logical width) and hit-tested for one finger.
#include <string>

namespace engine {
class Canvas;
class Transform;
}  // namespace engine

namespace golf {

struct ScreenCanvas {
  // The layouts of the menus and the results are drawn for this resolution.
  static constexpr float ReferenceWidth = 1280, ReferenceHeight = 720;

  // A new root canvas in the current scene; higher sorting orders draw in front.
  static engine::Canvas* Build(const std::string& name, int sortingOrder = 0);
};

}  // namespace golf
