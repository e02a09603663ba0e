/*
 * Draws every number from one shared generator, self-seeded on first use until InitState reseeds
 * it.
 */
#include "engine/core/random.h"

#include <random>

namespace engine {

namespace {
std::mt19937& Stream() {
  static std::mt19937 stream{std::random_device{}()};
  return stream;
}
}  // namespace

void Random::InitState(uint32_t seed) { Stream().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // The distribution includes its upper end, so Range(0, 3) yields 0, 1 or 2.
  return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(Stream());
}

float Random::Range(float minInclusive, float maxInclusive) {
  // Negated so that a NaN bound also returns here.
  if (!(maxInclusive > minInclusive)) return minInclusive;
  return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(Stream());
}

}  // namespace engine
