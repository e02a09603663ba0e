#include "engine/camera/camera_brain.h"

#include <vector>

#include "engine/camera/camera_registry.h"
#include "engine/camera/target_group.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/render_pipeline.h"

namespace engine {

bool CameraBrain::IsLive(const VirtualCamera* vcam) const {
  if (!vcam) return false;
  return active_.get() == vcam || (blend_ && blend_->Uses(vcam));
}

void CameraBrain::OnEnable() {
  camera_ = GetComponent<Camera>();
  if (!camera_)
    Debug::LogWarning("CameraBrain on " + name() + " has no Camera: only the transform will move");
  state_.Position = transform().position();
  state_.Rotation = transform().rotation();
  if (camera_) state_.Lens.FieldOfView = camera_->fieldOfView;
  // The pipeline announces each frame after every LateUpdate and before any camera draws.
  frameSubscription_ =
      RenderPipeline::Current().beginFrameRendering.Subscribe([this] { UpdateCameras(Time::deltaTime()); });
}

void CameraBrain::OnDisable() { frameSubscription_.Dispose(); }

VirtualCamera* CameraBrain::ChooseLive() const {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* v : CameraRegistry::Current().cameras()) {
    if (!v->isActiveAndEnabled()) continue;
    if (!best || v->Priority > best->Priority ||
        (v->Priority == best->Priority && v->activationOrder() > best->activationOrder())) {
      best = v;
    }
  }
  return best;
}

void CameraBrain::UpdateCameras(float deltaTime) {
  auto& registry = CameraRegistry::Current();
  // Groups first: cameras follow or look at where they are now.
  for (TargetGroup* group : registry.groups()) group->DoUpdate();

  if (blend_) {
    blend_->Advance(deltaTime);
    if (blend_->IsComplete()) blend_.reset();
  }

  VirtualCamera* outgoing = active_.get();
  VirtualCamera* incoming = ChooseLive();
  const bool changed = incoming != outgoing;
  if (changed) {
    // Blend from what is on screen: the outgoing camera, or the blend that was running.
    if (incoming && DefaultBlend.Duration() > 0.0f && (outgoing || blend_)) {
      blend_ = std::make_unique<CameraBlend>(outgoing, std::move(blend_), incoming, DefaultBlend);
    } else {
      blend_.reset();
    }
    active_ = incoming;
  }

  // Standby cameras keep up too, so they are current when they go live.
  std::vector<VirtualCamera*> cameras;
  for (VirtualCamera* v : registry.cameras()) {
    if (v->isActiveAndEnabled()) cameras.push_back(v);
  }
  if (blend_) blend_->CollectCameras(cameras);
  for (VirtualCamera* v : cameras) v->UpdateCameraState(deltaTime);

  if (blend_) {
    state_ = blend_->Evaluate();
  } else if (VirtualCamera* live = active_.get()) {
    state_ = live->State();
  }
  transform().SetPositionAndRotation(state_.Position, state_.Rotation);
  if (Camera* camera = camera_.get()) camera->fieldOfView = state_.Lens.FieldOfView;

  if (changed) CameraActivated(incoming, outgoing);
}

}  // namespace engine
