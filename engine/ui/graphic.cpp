/*
 * Gives graphics their rectangle, canvas lookup, default hit test and quad building.
 */
#include "engine/ui/graphic.h"

#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"

namespace engine {

RectTransform& Graphic::rectTransform() { return EnsureRectTransform(gameObject()); }

// The walk does not stop at the first match, so the topmost enabled canvas wins over nested ones;
// null when there is none.
Canvas* Graphic::canvas() const {
  Canvas* found = nullptr;
  for (Transform* t = &transform(); t; t = t->parent()) {
    if (auto* c = t->gameObject().GetComponent<Canvas>(); c && c->enabled()) found = c;
  }
  return found;
}

bool Graphic::Raycast(const Vector2& screenPoint) {
  auto* rt = GetComponent<RectTransform>();
  return rt && rt->ContainsScreenPoint(screenPoint);
}

void Graphic::Awake() { EnsureRectTransform(gameObject()); }

void Graphic::AddQuad(std::vector<ScreenVertex>& out, Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax,
                      const Color& c) {
  ScreenVertex bl{{min.x, min.y}, {uvMin.x, uvMin.y}, c};
  ScreenVertex tl{{min.x, max.y}, {uvMin.x, uvMax.y}, c};
  ScreenVertex tr{{max.x, max.y}, {uvMax.x, uvMax.y}, c};
  ScreenVertex br{{max.x, min.y}, {uvMax.x, uvMin.y}, c};
  // Two triangles share the diagonal from bottom left to top right, written as six vertices
  // because the list has no indices.
  out.insert(out.end(), {bl, tl, tr, bl, tr, br});
}

}  // namespace engine
