#include "engine/camera/virtual_camera.h"

#include "engine/camera/camera_registry.h"
#include "engine/camera/virtual_camera_stage.h"
#include "engine/core/time.h"

namespace engine {
namespace {

VirtualCameraStage* FindStage(const VirtualCamera& vcam, CameraStage stage) {
  for (auto* s : vcam.GetComponents<VirtualCameraStage>()) {
    if (s->enabled() && s->Stage() == stage) return s;
  }
  return nullptr;
}

}  // namespace

void VirtualCamera::OnEnable() {
  activationOrder_ = CameraRegistry::Current().Add(this);
  PreviousStateIsValid = false;
  state_.Position = transform().position();
  state_.Rotation = transform().rotation();
  state_.Lens = Lens;
}

void VirtualCamera::OnDisable() {
  if (auto* registry = CameraRegistry::TryCurrent()) registry->Remove(this);
}

void VirtualCamera::UpdateCameraState(float deltaTime) {
  // Live in two places at once (active and blended from) still means one step per frame.
  int64_t frame = Time::frameCount();
  if (frame == lastUpdateFrame_) return;
  lastUpdateFrame_ = frame;

  CameraState state;
  state.Position = transform().position();
  state.Rotation = transform().rotation();
  state.Lens = Lens;
  if (Follow) {
    if (auto* body = FindStage(*this, CameraStage::Body))
      body->MutateCameraState(*this, state, PreviousStateIsValid, deltaTime);
  }
  if (LookAt) {
    if (auto* aim = FindStage(*this, CameraStage::Aim))
      aim->MutateCameraState(*this, state, PreviousStateIsValid, deltaTime);
  }
  state_ = state;
  // The object shows where the camera is, and the next frame's aim damps from this rotation.
  transform().SetPositionAndRotation(state.Position, state.Rotation);
  PreviousStateIsValid = true;
}

}  // namespace engine
