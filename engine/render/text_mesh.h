#pragma once
// Text drawn in the 3D world, facing along the object's forward axis.
#include <string>

#include "engine/render/font.h"
#include "engine/render/renderer.h"

namespace engine {

class TextMesh : public Renderer {
 public:
  TextMesh();

  std::string text;
  Color color = Color::White();
  float characterSize = 1.0f;  // world units per 10 points of fontSize
  int fontSize = 32;
  TextAnchor anchor = TextAnchor::MiddleCenter;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  std::shared_ptr<Font> font;

  // The size of the laid-out text in world units (before the object's scale).
  Vector2 size();
  bool GetGeometry(const Camera& camera, RenderGeometry& out) override;

 private:
  void Rebuild();
  std::string builtText_;
  Color builtColor_;
  float builtSize_ = -1;
  TextAnchor builtAnchor_ = TextAnchor::MiddleCenter;
  TextAnchor builtAlignment_ = TextAnchor::MiddleCenter;
  Vector2 size_{0};
  Mesh mesh_;
};

}  // namespace engine
