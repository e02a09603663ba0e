#pragma once
// A camera-facing strip through a list of positions, with width and colour along its length.
#include <vector>

#include "engine/render/gradient.h"
#include "engine/render/renderer.h"

namespace engine {

// The alpha-blended, vertex-coloured material lines, trails and particles start with.
std::shared_ptr<Material> DefaultEffectMaterial();

class LineRenderer : public Renderer {
 public:
  LineRenderer();

  bool useWorldSpace = true;
  bool loop = false;
  AnimationCurve widthCurve = AnimationCurve::Constant(1.0f);
  float widthMultiplier = 1.0f;
  Gradient colorGradient;

  int positionCount() const { return static_cast<int>(positions_.size()); }
  void SetPositionCount(int count);
  void SetPosition(int index, const Vector3& position);
  Vector3 GetPosition(int index) const;
  void SetPositions(const std::vector<Vector3>& positions);
  const std::vector<Vector3>& positions() const { return positions_; }

  void SetWidth(float start, float end);
  void SetColors(const Color& start, const Color& end);
  float startWidth() const { return widthCurve.Evaluate(0.0f) * widthMultiplier; }
  float endWidth() const { return widthCurve.Evaluate(1.0f) * widthMultiplier; }
  Color startColor() const { return colorGradient.Evaluate(0.0f); }
  Color endColor() const { return colorGradient.Evaluate(1.0f); }

  bool GetGeometry(const Camera& camera, RenderGeometry& out) override;

 private:
  std::vector<Vector3> positions_;
  std::vector<Vector3> worldPoints_;
  Mesh mesh_;
};

}  // namespace engine
