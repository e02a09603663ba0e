#pragma once
// One shared random stream for game code. InitState makes a run repeatable, which tests rely on.
#include <cstdint>

namespace engine {

class Random {
 public:
  static void InitState(uint32_t seed);
  // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // Uniform in [minInclusive, maxInclusive]; minInclusive when the range is empty.
  static float Range(float minInclusive, float maxInclusive);
};

}  // namespace engine
