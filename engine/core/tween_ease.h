#pragma once
// Easing curves for tweens: map the normalised time of a tween (0..1) to its progress.
namespace engine {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
  InElastic, OutElastic, InOutElastic,
};

namespace Eases {
// The overshoot the back curves use unless a tween sets its own.
inline constexpr float DefaultOvershoot = 1.70158f;
// Progress at time t in [0, 1]; 0 at 0 and 1 at 1 for every curve. Back and elastic curves leave
// [0, 1] in between; overshoot only affects the back curves.
float Evaluate(Ease ease, float t, float overshoot = DefaultOvershoot);
}  // namespace Eases

}  // namespace engine
