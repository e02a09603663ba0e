#pragma once
// What the pipeline hands to a drawing backend. Headless runs have no backend: the pipeline
// still runs every callback and records the draws.
#include <cstddef>

#include "engine/core/math.h"

namespace engine {

class Camera;
class Material;
class Mesh;
class Texture2D;

struct DrawCall {
  const Mesh* mesh = nullptr;
  int submesh = 0;
  const Material* material = nullptr;
  int pass = 0;
  Matrix4x4 localToWorld{1.0f};
  bool receiveShadows = true;
};

// A vertex of screen-space geometry (the UI): pixels from the bottom-left corner.
struct ScreenVertex {
  Vector2 position;
  Vector2 uv;
  Color color;
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual void BeginFrame(int width, int height) = 0;
  // Called once per camera before BeginCamera, with the renderers that cast a sun shadow.
  virtual void RenderShadows(const Camera& camera, const DrawCall* casters, size_t count) = 0;
  virtual void BeginCamera(const Camera& camera) = 0;
  virtual void Draw(const Camera& camera, const DrawCall& call) = 0;
  virtual void EndCamera(const Camera& camera) = 0;
  // Triangles in screen pixels, alpha-blended, no depth; clip is in screen pixels too.
  virtual void DrawScreenTriangles(const Texture2D* texture, const ScreenVertex* vertices, size_t count,
                                   const Rect& clip) = 0;
  virtual void EndFrame() = 0;
};

}  // namespace engine
