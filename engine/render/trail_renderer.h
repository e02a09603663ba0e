#pragma once
// A strip behind a moving object: points are added as it moves and fade out after `time`.
#include <vector>

#include "engine/render/gradient.h"
#include "engine/render/renderer.h"

namespace engine {

class TrailRenderer : public Renderer {
 public:
  TrailRenderer();

  float time = 5.0f;  // seconds a point lives
  float minVertexDistance = 0.1f;
  bool emitting = true;
  AnimationCurve widthCurve = AnimationCurve::Constant(1.0f);
  float widthMultiplier = 1.0f;
  Gradient colorGradient;

  void Clear();
  int positionCount() const { return static_cast<int>(points_.size()); }
  Vector3 GetPosition(int index) const;

  void LateUpdate() override;
  bool GetGeometry(const Camera& camera, RenderGeometry& out) override;

 private:
  struct Point {
    Vector3 position;
    float birth;
  };
  void Prune();
  std::vector<Point> points_;
  std::vector<Vector3> strip_;
  Mesh mesh_;
};

}  // namespace engine
