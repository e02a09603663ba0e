/*
 * Samples the object's world position as it moves and draws a ribbon through the samples.
 * LateUpdate() drops expired points and adds new ones; GetGeometry() rebuilds the ribbon for the
 * camera it is given, so the mesh it hands out fits only the latest call.
 */
#include "engine/render/trail_renderer.h"

#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/ribbon.h"

namespace engine {

TrailRenderer::TrailRenderer() {
  SetSharedMaterial(DefaultEffectMaterial());
  castShadows = false;
}

void TrailRenderer::Clear() { points_.clear(); }

Vector3 TrailRenderer::GetPosition(int index) const {
  return index >= 0 && index < positionCount() ? points_[static_cast<size_t>(index)].position : Vectors::zero;
}

void TrailRenderer::Prune() {
  float now = Time::time();
  std::erase_if(points_, [&](const Point& p) { return now - p.birth > time; });
}

void TrailRenderer::LateUpdate() {
  Prune();
  // Pruning comes before this return, so an existing trail still ages away after emitting stops.
  if (!emitting) return;
  Vector3 here = transform().position();
  // With a spacing of 0.1 and steps of 0.04 along a line, every third step adds a point.
  if (points_.empty() || Distance(points_.back().position, here) >= minVertexDistance) {
    points_.push_back({here, Time::time()});
  }
}

bool TrailRenderer::GetGeometry(const Camera& camera, RenderGeometry& out) {
  strip_.clear();
  for (const auto& p : points_) strip_.push_back(p.position);
  // The head follows the object between added points.
  if (emitting && !strip_.empty()) strip_.push_back(transform().position());
  if (strip_.size() < 2) return false;
  // Width and colour run from the head (0) to the tail (1), so reverse the oldest-first order.
  std::reverse(strip_.begin(), strip_.end());
  BuildRibbon(strip_, camera.transform().position(), widthCurve, widthMultiplier, colorGradient, false, mesh_);
  out.mesh = &mesh_;
  // The points are already in world space; the object's own matrix would move them twice.
  out.localToWorld = Matrix4x4(1.0f);
  return true;
}

}  // namespace engine
