#pragma once
// A virtual camera describes where the real camera could be: its body stage follows the Follow
// target, its aim stage looks at the LookAt target. The CameraBrain on the real camera shows the
// live one. Switching the object (or the component) on and off activates and deactivates it.
#include <cstdint>

#include "engine/camera/camera_state.h"
#include "engine/core/game_object.h"

namespace engine {

class VirtualCamera : public Behaviour {
 public:
  // Among active cameras the highest priority is live; the most recently activated wins ties.
  int Priority = 10;
  ObjectPtr<Transform> Follow;
  ObjectPtr<Transform> LookAt;
  LensSettings Lens;
  // Set it false to make the next update jump to where the targets put the camera instead of
  // damping towards it ("forget previous state"). Every update sets it again; activation clears
  // it, because a camera that was off has nothing worth damping from.
  bool PreviousStateIsValid = false;

  const CameraState& State() const { return state_; }
  // Runs the body and aim stages; the brain calls it, at most once per frame takes effect.
  void UpdateCameraState(float deltaTime);
  // Larger for later activations.
  uint64_t activationOrder() const { return activationOrder_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  CameraState state_;
  uint64_t activationOrder_ = 0;
  int64_t lastUpdateFrame_ = -1;
};

}  // namespace engine
