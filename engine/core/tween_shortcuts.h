#pragma once
// Tween shortcuts on transforms. Each tween targets its transform, so it dies with it and
// Tweens::Kill(transform) stops it.
#include "engine/core/math.h"
#include "engine/core/tween.h"

namespace engine {

class Transform;

Tween DOMove(Transform& transform, Vector3 endValue, float duration);
Tween DOLocalMove(Transform& transform, Vector3 endValue, float duration);
Tween DOScale(Transform& transform, Vector3 endValue, float duration);  // local scale
Tween DOScale(Transform& transform, float endValue, float duration);    // uniform
// Turns to the Euler angles (degrees) the short way round on each axis.
Tween DORotate(Transform& transform, Vector3 endEulerAngles, float duration);
Tween DOLocalRotate(Transform& transform, Vector3 endEulerAngles, float duration);
// Punches the local scale by `punch` and settles back on it (see Tweens::Punch).
Tween DOPunchScale(Transform& transform, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);

}  // namespace engine
