/*
 * Turns a list of points into a ribbon mesh for one camera at a time. The setters only store
 * points, widths and colours; GetGeometry rebuilds the mesh from them on each call, so nothing
 * needs invalidating after a change.
 */
#include "engine/render/line_renderer.h"

#include "engine/render/camera.h"
#include "engine/render/ribbon.h"

namespace engine {

std::shared_ptr<Material> DefaultEffectMaterial() {
  // Built on the first call and shared from then on, so an edit to it shows in each renderer still
  // holding it.
  static std::shared_ptr<Material> material = [] {
    auto m = Material::Create(Shaders::Unlit);
    m->name = "Default-Effect";
    m->SetInt("_SrcBlend", static_cast<int>(BlendMode::SrcAlpha));
    m->SetInt("_DstBlend", static_cast<int>(BlendMode::OneMinusSrcAlpha));
    m->SetFloat("_ZWrite", 0.0f);
    return m;
  }();
  return material;
}

LineRenderer::LineRenderer() {
  SetSharedMaterial(DefaultEffectMaterial());
  castShadows = false;
  positions_ = {Vectors::zero, Vectors::forward};
}

// A negative count empties the line; added points start at zero.
void LineRenderer::SetPositionCount(int count) { positions_.resize(static_cast<size_t>(std::max(0, count)), Vectors::zero); }
void LineRenderer::SetPosition(int index, const Vector3& p) {
  if (index >= 0 && index < positionCount()) positions_[static_cast<size_t>(index)] = p;
}
Vector3 LineRenderer::GetPosition(int index) const {
  return index >= 0 && index < positionCount() ? positions_[static_cast<size_t>(index)] : Vectors::zero;
}
void LineRenderer::SetPositions(const std::vector<Vector3>& p) { positions_ = p; }

void LineRenderer::SetWidth(float start, float end) {
  // Reset so that an earlier multiplier doesn't scale the widths given here.
  widthMultiplier = 1.0f;
  widthCurve = AnimationCurve::Linear(start, end);
}
void LineRenderer::SetColors(const Color& start, const Color& end) { colorGradient = Gradient(start, end); }

bool LineRenderer::GetGeometry(const Camera& camera, RenderGeometry& out) {
  if (positions_.size() < 2) return false;
  worldPoints_.clear();
  for (const auto& p : positions_) worldPoints_.push_back(useWorldSpace ? p : transform().TransformPoint(p));
  BuildRibbon(worldPoints_, camera.transform().position(), widthCurve, widthMultiplier, colorGradient, loop, mesh_);
  out.mesh = &mesh_;
  // The points are already in world space, so a model matrix here would transform them twice.
  out.localToWorld = Matrix4x4(1.0f);
  return true;
}

}  // namespace engine
