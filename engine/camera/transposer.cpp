/*
 * Follows a damped copy of the target's position and yaw and places the camera at the offset from
 * that copy. The copy lives on between frames, so each update closes part of the remaining gap;
 * without a valid previous state it snaps to the target.
 */
#include "engine/camera/transposer.h"

#include <cmath>

#include "engine/camera/damper.h"
#include "engine/camera/virtual_camera.h"

namespace engine {

void Transposer::MutateCameraState(const VirtualCamera& vcam, CameraState& state, bool previousStateIsValid,
                                   float deltaTime) {
  PlaceCamera(*vcam.Follow, state, previousStateIsValid, deltaTime, 0.0f);
}

float Transposer::YawOf(const Transform& target, float fallback) {
  Vector3 forward = target.forward();
  // Facing almost straight up or down leaves too little horizontal direction to take a yaw from.
  if (forward.x * forward.x + forward.z * forward.z < 1e-8f) return fallback;
  return std::atan2(forward.x, forward.z) * Mathf::Rad2Deg;
}

void Transposer::PlaceCamera(const Transform& target, CameraState& state, bool previousStateIsValid,
                             float deltaTime, float heading) {
  const bool locked = Binding == BindingMode::LockToTargetWithWorldUp;
  Vector3 targetPosition = target.position();
  // With the tracked yaw as fallback the yaw gap becomes zero, so the offset keeps its heading.
  float targetYaw = locked ? YawOf(target, trackedYaw_) : 0.0f;
  if (!previousStateIsValid) {
    trackedPosition_ = targetPosition;
    trackedYaw_ = targetYaw;
  } else {
    trackedYaw_ += Damper::Damp(Mathf::DeltaAngle(trackedYaw_, targetYaw), YawDamping, deltaTime);
    // Damp in the target's frame, so "behind" and "beside" keep their own damping times.
    Quaternion frame = Quaternions::AngleAxis(trackedYaw_, Vectors::up);
    Vector3 gap = Quaternions::Inverse(frame) * (targetPosition - trackedPosition_);
    gap = {Damper::Damp(gap.x, Damping.x, deltaTime), Damper::Damp(gap.y, Damping.y, deltaTime),
           Damper::Damp(gap.z, Damping.z, deltaTime)};
    trackedPosition_ += frame * gap;
  }
  // The heading is added after damping, so orbiting itself is not delayed.
  state.Position =
      trackedPosition_ + Quaternions::AngleAxis(trackedYaw_ + heading, Vectors::up) * FollowOffset;
}

}  // namespace engine
