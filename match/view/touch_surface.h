#pragma once
// An invisible screen element that only catches touches, like the aiming surface: it hit-tests
// its rectangle and draws nothing (a clear quad over the whole screen would still cost a
// full-screen blend every frame).
#include <vector>

#include "engine/ui/graphic.h"

namespace golf {

class TouchSurface : public engine::Graphic {
 public:
  void PopulateMesh(std::vector<engine::ScreenVertex>&) override {}
};

}  // namespace golf
