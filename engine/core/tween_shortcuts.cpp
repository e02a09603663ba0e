/*
 * Builds tweens that read and write a transform through getter and setter lambdas handed to
 * Tweens::To or Tweens::Punch. Position and scale are tweened directly as vectors, while both
 * rotation shortcuts go through RotateTween, which animates a plain 0 to 1 progress and derives
 * the angles from it. The lambdas hold the transform by reference, so each tween also names it as
 * target.
 */
#include "engine/core/tween_shortcuts.h"

#include "engine/core/transform.h"

namespace engine {
namespace {

// Rotations tween their Euler angles: the end is moved by whole turns so each axis takes the
// short way from where the rotation starts.
Tween RotateTween(Transform& t, Vector3 end, float duration, bool local) {
  auto get = [&t, local] { return local ? t.localEulerAngles() : t.eulerAngles(); };
  auto set = [&t, local](Vector3 e) { local ? t.SetLocalEulerAngles(e) : t.SetEulerAngles(e); };
  auto start = std::make_shared<Vector3>();
  // Shared by both lambdas: the getter fills start and delta, the setter reads them, so the getter
  // has to run before the first set.
  auto delta = std::make_shared<Vector3>();
  // The progress runs 0..1 (beyond for back and elastic eases); the angles follow it.
  return Tweens::To<float>(
             [get, start, delta, end] {
               *start = get();
               // From 350 to 10 degrees the delta is 20, not -340: halfway the axis is set to 360,
               // at the end to 370, which is the same as 10. A full 360 turn therefore gives no
               // movement.
               for (int i = 0; i < 3; ++i) (*delta)[i] = Mathf::DeltaAngle((*start)[i], end[i]);
               return 0.0f;
             },
             [set, start, delta](float f) { set(*start + *delta * f); }, 1.0f, duration)
      .SetTarget(t);
}

}  // namespace

Tween DOMove(Transform& t, Vector3 end, float duration) {
  return Tweens::To<Vector3>([&t] { return t.position(); }, [&t](Vector3 v) { t.SetPosition(v); }, end, duration)
      .SetTarget(t);
}
Tween DOLocalMove(Transform& t, Vector3 end, float duration) {
  return Tweens::To<Vector3>([&t] { return t.localPosition(); }, [&t](Vector3 v) { t.SetLocalPosition(v); }, end,
                             duration)
      .SetTarget(t);
}
Tween DOScale(Transform& t, Vector3 end, float duration) {
  return Tweens::To<Vector3>([&t] { return t.localScale(); }, [&t](Vector3 v) { t.SetLocalScale(v); }, end, duration)
      .SetTarget(t);
}
Tween DOScale(Transform& t, float end, float duration) { return DOScale(t, Vector3(end), duration); }
Tween DORotate(Transform& t, Vector3 end, float duration) { return RotateTween(t, end, duration, false); }
Tween DOLocalRotate(Transform& t, Vector3 end, float duration) { return RotateTween(t, end, duration, true); }
Tween DOPunchScale(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
  return Tweens::Punch([&t] { return t.localScale(); }, [&t](Vector3 v) { t.SetLocalScale(v); }, punch, duration,
                       vibrato, elasticity)
      .SetTarget(t);
}

}  // namespace engine
