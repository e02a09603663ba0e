#pragma once
// A blend between two virtual cameras over a time with an easing curve. A blend that starts
// while another is running blends from that one, so an interrupted blend never jumps.
#include <memory>
#include <vector>

#include "engine/camera/camera_state.h"
#include "engine/core/object.h"

namespace engine {

class VirtualCamera;

enum class BlendStyle {
  Cut,        // no blend
  EaseInOut,  // slow start and end: 3t² − 2t³
  Linear,
};

struct BlendDefinition {
  BlendStyle Style = BlendStyle::EaseInOut;
  float Time = 2.0f;  // seconds

  // Zero for a cut.
  float Duration() const;
  // The weight of the incoming camera at progress t (0..1).
  float Evaluate(float t) const;
};

class CameraBlend {
 public:
  // From a camera (or from the running blend `from`, when given) to `to`.
  CameraBlend(VirtualCamera* fromCamera, std::unique_ptr<CameraBlend> from, VirtualCamera* to,
              const BlendDefinition& definition);

  VirtualCamera* From() const { return fromCamera_.get(); }
  VirtualCamera* To() const { return to_.get(); }
  float Duration() const { return duration_; }
  // A hair of slack, so float frame steps adding up to the duration finish on time.
  bool IsComplete() const { return elapsed_ + 1e-5f >= duration_; }
  // Weight of the incoming camera now, with the easing applied.
  float Weight() const;
  // Whether the camera takes part, directly or through a blend this one comes from.
  bool Uses(const VirtualCamera* vcam) const;
  // Every camera that takes part, for updating.
  void CollectCameras(std::vector<VirtualCamera*>& out) const;

  // Moves time on; a finished blend this one came from collapses into its incoming camera.
  void Advance(float deltaTime);
  // The blended state. A camera destroyed mid-blend holds the last state it had.
  CameraState Evaluate();

 private:
  ObjectPtr<VirtualCamera> fromCamera_;
  std::unique_ptr<CameraBlend> fromBlend_;
  ObjectPtr<VirtualCamera> to_;
  CameraState fromState_;
  CameraState toState_;
  BlendDefinition definition_;
  float duration_ = 0.0f;
  float elapsed_ = 0.0f;
};

}  // namespace engine
