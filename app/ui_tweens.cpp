/*
 * Wraps single properties of UI elements as tweens, each made of a getter, a setter and a link to
 * the element's game object. The lambdas hold raw pointers, so a tween must not outlive its
 * element, which is what the link is for. The last two functions turn a world point into the
 * anchored position that the movement tweens also write.
 */
#include "app/ui_tweens.h"

#include "engine/core/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace golf::ui_tweens {

using engine::Tween;
using engine::Tweens::To;

Tween FadeGraphic(engine::Graphic& graphic, float endAlpha, float duration) {
  engine::Graphic* g = &graphic;
  return engine::Tweens::ToAlpha([g] { return g->color; }, [g](engine::Color c) { g->color = c; }, endAlpha, duration)
      .SetLink(graphic.gameObject());
}

Tween FadeGroup(engine::CanvasGroup& group, float endAlpha, float duration) {
  engine::CanvasGroup* g = &group;
  return To<float>([g] { return g->alpha; }, [g](float a) { g->alpha = a; }, endAlpha, duration)
      .SetLink(group.gameObject());
}

// Writes x alone, so it can run beside MoveAnchoredY on the same rectangle; different eases on the
// two axes bend the path into an arc.
Tween MoveAnchoredX(engine::RectTransform& rect, float endX, float duration) {
  engine::RectTransform* r = &rect;
  return To<float>([r] { return r->anchoredPosition.x; }, [r](float x) { r->anchoredPosition.x = x; }, endX, duration)
      .SetLink(rect.gameObject());
}

Tween MoveAnchoredY(engine::RectTransform& rect, float endY, float duration) {
  engine::RectTransform* r = &rect;
  return To<float>([r] { return r->anchoredPosition.y; }, [r](float y) { r->anchoredPosition.y = y; }, endY, duration)
      .SetLink(rect.gameObject());
}

Tween TurnZ(engine::Transform& transform, float endDegrees, float duration) {
  engine::Transform* t = &transform;
  // The angle is kept here rather than read back, so a whole turn is not folded to none.
  auto angle = std::make_shared<float>(t->localEulerAngles().z);
  // Both lambdas share the one heap value, which has to live on after this function returns.
  return To<float>([angle] { return *angle; },
                   [angle, t](float a) {
                     *angle = a;
                     // x and y are read afresh on each step, so only z is overwritten and other
                     // changes to the rotation survive.
                     engine::Vector3 e = t->localEulerAngles();
                     t->SetLocalEulerAngles({e.x, e.y, a});
                   },
                   endDegrees, duration)
      .SetLink(transform.gameObject());
}

void SetAlpha(engine::Graphic& graphic, float alpha) { graphic.color.a = alpha; }

engine::Vector2 AnchoredPositionAt(const engine::RectTransform& rect, const engine::Vector3& world) {
  const engine::Transform* parent = rect.transform().parent();
  const engine::Vector3 local = parent ? parent->InverseTransformPoint(world) : world;
  engine::Vector2 anchorPoint{0, 0};
  // The anchor point is measured in the parent's own space. For a parent rect at (-50, -100) sized
  // 100 by 200 and an anchor of (0.5, 0) it is (0, -100), so a local point (10, -70) gives the
  // anchored position (10, 30). Without a parent rectangle it stays at zero.
  if (const engine::RectTransform* p = rect.parentRect()) {
    const engine::Rect pr = p->rect();
    anchorPoint = {pr.x + rect.anchorMin.x * pr.width, pr.y + rect.anchorMin.y * pr.height};
  }
  return engine::Vector2(local.x, local.y) - anchorPoint;
}

void PlaceAtWorld(engine::RectTransform& rect, const engine::Vector3& world) {
  rect.anchoredPosition = AnchoredPositionAt(rect, world);
  // Pushes the new position to the transform now, so code running later in this frame doesn't wait
  // for the canvas to do it.
  rect.ApplyToTransform();
}

}  // namespace golf::ui_tweens
