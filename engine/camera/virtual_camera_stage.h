#pragma once
// A step of a virtual camera's pipeline, added as a component next to the VirtualCamera: the
// body places the camera relative to Follow, then the aim turns it towards LookAt.
#include "engine/camera/camera_state.h"
#include "engine/core/game_object.h"

namespace engine {

class VirtualCamera;

enum class CameraStage { Body, Aim };

class VirtualCameraStage : public Behaviour {
 public:
  virtual CameraStage Stage() const = 0;
  // Changes `state` for this frame. Without a valid previous state the stage jumps straight to
  // its goal instead of damping towards it.
  virtual void MutateCameraState(const VirtualCamera& vcam, CameraState& state, bool previousStateIsValid,
                                 float deltaTime) = 0;
};

}  // namespace engine
