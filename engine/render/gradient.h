#pragma once
// Colour gradients over 0..1 (value curves are engine/core/animation_curve.h), as line, trail and particle renderers use them.
#include <vector>

#include "engine/core/animation_curve.h"
#include "engine/core/math.h"

namespace engine {

struct GradientColorKey {
  Color color;
  float time;
};
struct GradientAlphaKey {
  float alpha;
  float time;
};

class Gradient {
 public:
  Gradient() = default;
  Gradient(const Color& start, const Color& end);
  void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
  const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
  const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }
  Color Evaluate(float time) const;

 private:
  std::vector<GradientColorKey> colorKeys_{{Color::White(), 0.0f}, {Color::White(), 1.0f}};
  std::vector<GradientAlphaKey> alphaKeys_{{1.0f, 0.0f}, {1.0f, 1.0f}};
};

}  // namespace engine
