/*
 * Aims the camera through two angles, yaw and elevation, that are damped separately and then
 * rebuilt into a rotation with world up, which keeps roll out. It measures from the position
 * already in state, so the body stage has to run before it.
 */
#include "engine/camera/composer.h"

#include <cmath>

#include "engine/camera/damper.h"
#include "engine/camera/virtual_camera.h"

namespace engine {
namespace {

struct Direction {
  float yaw = 0;        // degrees about the vertical, 0 along +z
  float elevation = 0;  // degrees above the horizon
};

Direction ToDirection(const Vector3& v) {
  Vector3 n = Normalized(v);
  // Rounding can push y of a unit vector just past 1, where asin would return NaN.
  return {std::atan2(n.x, n.z) * Mathf::Rad2Deg, std::asin(Mathf::Clamp(n.y, -1.0f, 1.0f)) * Mathf::Rad2Deg};
}

Vector3 FromDirection(const Direction& d) {
  float yaw = d.yaw * Mathf::Deg2Rad, elevation = d.elevation * Mathf::Deg2Rad;
  return {std::cos(elevation) * std::sin(yaw), std::sin(elevation), std::cos(elevation) * std::cos(yaw)};
}

}  // namespace

void Composer::MutateCameraState(const VirtualCamera& vcam, CameraState& state, bool previousStateIsValid,
                                 float deltaTime) {
  const Transform& target = *vcam.LookAt;
  Vector3 point = target.position() + target.rotation() * TrackedObjectOffset;
  Vector3 toTarget = point - state.Position;
  // Standing on the target there is nothing to look at: keep the last rotation.
  if (SqrMagnitude(toTarget) < 1e-8f) return;
  Direction goal = ToDirection(toTarget);
  if (previousStateIsValid) {
    // On entry the state carries the rotation the camera's transform was left with, so this is
    // where the damping starts from.
    Direction previous = ToDirection(state.Rotation * Vectors::forward);
    // DeltaAngle goes the short way round: from 170 to -170 degrees the gap is 20, not -340.
    goal.yaw =
        previous.yaw + Damper::Damp(Mathf::DeltaAngle(previous.yaw, goal.yaw), HorizontalDamping, deltaTime);
    goal.elevation =
        previous.elevation + Damper::Damp(goal.elevation - previous.elevation, VerticalDamping, deltaTime);
  }
  state.Rotation = Quaternions::LookRotation(FromDirection(goal), Vectors::up);
}

}  // namespace engine
