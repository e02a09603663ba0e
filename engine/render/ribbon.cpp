/*
 * Turns a list of points into a flat band that faces the camera. Each point becomes two vertices
 * pushed apart sideways, and neighbouring pairs are joined by quads. Width and colour are sampled
 * by the share of the total length covered so far, not by point index.
 */
#include "engine/render/ribbon.h"

namespace engine {

void BuildRibbon(const std::vector<Vector3>& pointsIn, const Vector3& cameraPosition, const AnimationCurve& width,
                 float widthMultiplier, const Gradient& colors, bool loop, Mesh& mesh) {
  mesh.vertices.clear();
  mesh.normals.clear();
  mesh.uv.clear();
  mesh.colors.clear();
  mesh.triangles.clear();
  std::vector<Vector3> points = pointsIn;
  // A loop is closed by repeating the first point. With only two points that would just retrace
  // the same segment.
  if (loop && points.size() > 2) points.push_back(points.front());
  size_t n = points.size();
  if (n < 2) {
    mesh.MarkModified();
    return;
  }
  std::vector<float> along(n, 0.0f);
  for (size_t i = 1; i < n; ++i) along[i] = along[i - 1] + Distance(points[i - 1], points[i]);
  // If all points coincide the length is 0; dividing by 1 keeps t at 0 instead of NaN.
  float total = along.back() > 0 ? along.back() : 1.0f;
  for (size_t i = 0; i < n; ++i) {
    Vector3 prev = points[i > 0 ? i - 1 : i];
    Vector3 next = points[i + 1 < n ? i + 1 : i];
    Vector3 tangent = Normalized(next - prev);
    Vector3 toCamera = Normalized(cameraPosition - points[i]);
    Vector3 side = Normalized(Cross(tangent, toCamera));
    // A segment pointing straight at the camera has no sideways direction, so a fixed one stands
    // in.
    if (SqrMagnitude(side) == 0.0f) side = Vectors::right;
    float t = along[i] / total;
    float half = width.Evaluate(t) * widthMultiplier * 0.5f;
    Color c = colors.Evaluate(t);
    mesh.vertices.push_back(points[i] - side * half);
    mesh.vertices.push_back(points[i] + side * half);
    mesh.normals.push_back(toCamera);
    mesh.normals.push_back(toCamera);
    mesh.uv.push_back({t, 0.0f});
    mesh.uv.push_back({t, 1.0f});
    mesh.colors.push_back(c);
    mesh.colors.push_back(c);
    if (i + 1 < n) {
      // Point i owns vertices 2i and 2i+1, so the quad after point 1 uses 2, 3, 4 and 5.
      auto b = static_cast<uint32_t>(i * 2);
      // Both windings, so the strip shows from either side.
      mesh.triangles.insert(mesh.triangles.end(), {b, b + 1, b + 2, b + 1, b + 3, b + 2});
      mesh.triangles.insert(mesh.triangles.end(), {b, b + 2, b + 1, b + 1, b + 2, b + 3});
    }
  }
  mesh.RecalculateBounds();
  mesh.MarkModified();
}

}  // namespace engine
