#pragma once
// Aim stage that turns the camera to look at the LookAt target, following it over the damping
// times (horizontal and vertical separately) and never rolling.
#include "engine/camera/virtual_camera_stage.h"

namespace engine {

class Composer : public VirtualCameraStage {
 public:
  // Looked-at point relative to the target, in the target's own axes.
  Vector3 TrackedObjectOffset{0};
  float HorizontalDamping = 0.5f;  // seconds; 0 keeps the target exactly centred
  float VerticalDamping = 0.5f;

  CameraStage Stage() const override { return CameraStage::Aim; }
  void MutateCameraState(const VirtualCamera& vcam, CameraState& state, bool previousStateIsValid,
                         float deltaTime) override;
};

}  // namespace engine
