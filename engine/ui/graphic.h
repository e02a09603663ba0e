#pragma once
// Everything a canvas draws. A graphic fills a list of vertices in its RectTransform's local
// space; the canvas transforms them to the screen and batches them by texture.
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/render_backend.h"
#include "engine/render/texture.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Canvas;

class Graphic : public Behaviour {
 public:
  Color color = Color::White();
  bool raycastTarget = true;
  // Set by selectables for their colour transitions; multiplies color.
  Color tintColor = Color::White();

  RectTransform& rectTransform();
  Canvas* canvas() const;
  // Triangles (three vertices each) in local space; colours before canvas-group alpha.
  virtual void PopulateMesh(std::vector<ScreenVertex>& out) = 0;
  virtual std::shared_ptr<Texture2D> mainTexture() const { return Texture2D::WhiteTexture(); }
  virtual float preferredWidth() { return 0.0f; }
  virtual float preferredHeight() { return 0.0f; }
  // Whether a screen point hits this graphic (its rectangle by default).
  virtual bool Raycast(const Vector2& screenPoint);

  // Drawing order inside the frame's canvases, set when they draw; higher is on top.
  int depth() const { return depth_; }

  void Awake() override;

 protected:
  // Adds a quad from local rectangle corners with uv corners.
  static void AddQuad(std::vector<ScreenVertex>& out, Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax,
                      const Color& c);

 private:
  friend class UISystem;
  int depth_ = -1;
};

}  // namespace engine
