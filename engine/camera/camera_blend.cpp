/*
 * Mixes the states of two cameras by an eased weight that grows with elapsed time; the outgoing
 * side may itself be a running blend. Each frame needs Advance first and Evaluate once the cameras
 * have updated, because Evaluate copies their current states before it interpolates. A nested
 * blend advances together with the outer one and is dropped when it completes.
 */
#include "engine/camera/camera_blend.h"

#include <algorithm>

#include "engine/camera/virtual_camera.h"

namespace engine {

float BlendDefinition::Duration() const { return Style == BlendStyle::Cut ? 0.0f : std::max(0.0f, Time); }

float BlendDefinition::Evaluate(float t) const {
  t = Mathf::Clamp01(t);
  switch (Style) {
    case BlendStyle::Cut:
      return 1.0f;
    case BlendStyle::EaseInOut:
      // At t = 0.25 this gives 0.0625 * 2.5 = 0.15625, well behind the linear 0.25.
      return t * t * (3.0f - 2.0f * t);
    case BlendStyle::Linear:
      return t;
  }
  return t;
}

CameraBlend::CameraBlend(VirtualCamera* fromCamera, std::unique_ptr<CameraBlend> from, VirtualCamera* to,
                         const BlendDefinition& definition)
    : fromCamera_(from ? nullptr : fromCamera),
      fromBlend_(std::move(from)),
      to_(to),
      definition_(definition),
      duration_(definition.Duration()) {
  if (fromBlend_) {
    fromState_ = fromBlend_->Evaluate();
  } else if (fromCamera) {
    fromState_ = fromCamera->State();
  }
  if (to) toState_ = to->State();
}

float CameraBlend::Weight() const {
  // A zero duration counts as fully arrived, which also keeps the division below from dividing by
  // zero.
  if (duration_ <= 0.0f) return 1.0f;
  return definition_.Evaluate(elapsed_ / duration_);
}

bool CameraBlend::Uses(const VirtualCamera* vcam) const {
  if (!vcam) return false;
  return to_.get() == vcam || fromCamera_.get() == vcam || (fromBlend_ && fromBlend_->Uses(vcam));
}

void CameraBlend::CollectCameras(std::vector<VirtualCamera*>& out) const {
  if (fromBlend_) fromBlend_->CollectCameras(out);
  if (auto* from = fromCamera_.get()) out.push_back(from);
  if (auto* to = to_.get()) out.push_back(to);
}

void CameraBlend::Advance(float deltaTime) {
  elapsed_ += deltaTime;
  if (!fromBlend_) return;
  fromBlend_->Advance(deltaTime);
  if (fromBlend_->IsComplete()) {
    // Camera and state are both taken over before reset destroys their owner, so the start stays
    // defined even if that camera is already gone.
    fromCamera_ = fromBlend_->to_;
    fromState_ = fromBlend_->toState_;
    fromBlend_.reset();
  }
}

CameraState CameraBlend::Evaluate() {
  if (fromBlend_) {
    fromState_ = fromBlend_->Evaluate();
  } else if (auto* from = fromCamera_.get()) {
    fromState_ = from->State();
  }
  if (auto* to = to_.get()) toState_ = to->State();
  return Interpolate(fromState_, toState_, Weight());
}

}  // namespace engine
