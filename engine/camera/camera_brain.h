#pragma once
// Sits on the real camera (next to its Camera) and shows the live virtual camera: the active one
// with the highest priority, the most recently activated among equals. When the live camera
// changes it blends from what was shown to the new one over DefaultBlend; the cameras blended
// from stay live until the blend ends. Runs after every LateUpdate of the frame, so targets
// moved in LateUpdate are followed in the same frame, in scaled time.
#include <memory>

#include "engine/camera/camera_blend.h"
#include "engine/camera/camera_state.h"
#include "engine/core/disposable.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"

namespace engine {

class Camera;
class VirtualCamera;

class CameraBrain : public Behaviour {
 public:
  // Used for every change of the live camera; a Cut style or a zero time cuts.
  BlendDefinition DefaultBlend;
  // (incoming, outgoing) when the live camera changes; either may be null.
  Event<VirtualCamera*, VirtualCamera*> CameraActivated;

  VirtualCamera* ActiveVirtualCamera() const { return active_.get(); }
  // The running blend, null when none.
  const CameraBlend* ActiveBlend() const { return blend_.get(); }
  bool IsBlending() const { return blend_ != nullptr; }
  // The active camera, or one that a running blend still comes from.
  bool IsLive(const VirtualCamera* vcam) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void UpdateCameras(float deltaTime);
  VirtualCamera* ChooseLive() const;

  ObjectPtr<Camera> camera_;
  ObjectPtr<VirtualCamera> active_;
  std::unique_ptr<CameraBlend> blend_;
  CameraState state_;
  Subscription frameSubscription_;
};

}  // namespace engine
