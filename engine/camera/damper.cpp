#include "engine/camera/damper.h"

#include <cmath>
#include <limits>

namespace engine::Damper {

float Damp(float gap, float dampTime, float deltaTime) {
  constexpr float epsilon = 1e-4f;
  if (dampTime < epsilon || std::fabs(gap) < std::numeric_limits<float>::epsilon()) return gap;
  if (deltaTime <= 0.0f) return 0.0f;
  // ln(0.01): after dampTime seconds 1 % of the gap is left.
  constexpr float logResidual = -4.605170186f;
  return gap * (1.0f - std::exp(logResidual * deltaTime / dampTime));
}

}  // namespace engine::Damper
