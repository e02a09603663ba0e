#pragma once
// A uniform float from the game's shared random stream (tests seed it to repeat a run).
#include "engine/core/random.h"

namespace golf {

// In [min, max); min when the range is empty.
inline float RandomRange(float min, float max) {
  constexpr int Steps = 1 << 20;
  return min + (max - min) * static_cast<float>(engine::Random::Range(0, Steps)) / Steps;
}

}  // namespace golf
