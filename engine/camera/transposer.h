#pragma once
// Body stage that keeps the camera at an offset from the Follow target, catching up with the
// target's moves over the damping times.
#include "engine/camera/virtual_camera_stage.h"

namespace engine {

enum class BindingMode {
  LockToTargetWithWorldUp,  // the offset turns with the target's heading (yaw only)
  WorldSpace,               // the offset is in world axes
};

class Transposer : public VirtualCameraStage {
 public:
  BindingMode Binding = BindingMode::LockToTargetWithWorldUp;
  Vector3 FollowOffset{0, 0, -10};
  // Seconds to catch up with the target along its right, up and forward axes; 0 is rigid.
  Vector3 Damping{1, 1, 1};
  // Seconds to catch up with the target turning, when the offset turns with it.
  float YawDamping = 0.0f;

  CameraStage Stage() const override { return CameraStage::Body; }
  void MutateCameraState(const VirtualCamera& vcam, CameraState& state, bool previousStateIsValid,
                         float deltaTime) override;

 protected:
  // Places the camera with the offset turned a further `heading` degrees about the vertical.
  void PlaceCamera(const Transform& target, CameraState& state, bool previousStateIsValid, float deltaTime,
                   float heading);
  // The target's facing as degrees about the vertical; `fallback` when it faces straight up or down.
  static float YawOf(const Transform& target, float fallback);

 private:
  // The damped copy of the target the camera actually follows.
  Vector3 trackedPosition_{0};
  float trackedYaw_ = 0.0f;
};

}  // namespace engine
