/*
 * Turns anchors, pivot and size delta into rectangles and transform positions. A rectangle depends
 * on its parent's, so rect() climbs the hierarchy until it meets a root canvas, which supplies its
 * own size, or an element without a parent rectangle. ApplyToTransform carries the result to the
 * Transform, which the world-space queries and hit tests then rely on. Component lookups are
 * cached under a shared generation counter, and a bump makes every cached set stale.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>

#include "engine/ui/canvas.h"

namespace engine {
namespace {
// Starts at 1 so a fresh RectTransform's lookups (generation 0) are never taken as current.
uint64_t componentsGeneration = 1;
}  // namespace

RectTransform::RectTransform() { ComponentsChanged(); }
RectTransform::~RectTransform() { ComponentsChanged(); }
void RectTransform::OnDestroy() { ComponentsChanged(); }
// One counter serves all rectangles, so a change anywhere costs each of them a fresh lookup on
// next use.
void RectTransform::ComponentsChanged() { ++componentsGeneration; }

const RectTransform::Lookups& RectTransform::lookups() const {
  // The parent is compared as well, so a reparented element does not go on using its old parent's
  // rectangle.
  if (lookups_.generation != componentsGeneration || lookups_.parent != transform().parent()) {
    lookups_ = {componentsGeneration, transform().parent(), GetComponent<Canvas>(), parentRect()};
  }
  return lookups_;
}

RectTransform* RectTransform::parentRect() const {
  Transform* p = transform().parent();
  return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

bool RectTransform::IsRootCanvas() const {
  const Canvas* canvas = GetComponent<Canvas>();
  return canvas && canvas->isRootCanvas();
}

Rect RectTransform::rect() const {
  const Lookups& found = lookups();
  if (found.canvas && found.canvas->isRootCanvas()) {
    Vector2 s = found.canvas->logicalSize();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
  }
  return RectInParent(found.parentRect ? found.parentRect->size() : Vector2(0));
}

// The pivot is the local origin: a 200 by 100 size with pivot (0, 0.5) gives x 0 and y -50.
Rect RectTransform::RectInParent(const Vector2& parentSize) const {
  const Vector2 s = SizeInParent(parentSize);
  return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
  int a = static_cast<int>(axis);
  Vector2 parentSize = parentRect() ? parentRect()->size() : Vector2(0);
  // The anchors' span already supplies part of the size: parent 800, anchors 0.25 to 0.75 and a
  // wanted 500 leave a delta of 100.
  sizeDelta[a] = size - (anchorMax[a] - anchorMin[a]) * parentSize[a];
}

// Both anchors collapse onto the edge and the other axis is untouched. With size 40, inset 10 and
// pivot 0.5, Left gives a position of 30 and Top gives -30.
void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
  int axis = (edge == RectEdge::Top || edge == RectEdge::Bottom) ? 1 : 0;
  bool end = edge == RectEdge::Top || edge == RectEdge::Right;
  float anchor = end ? 1.0f : 0.0f;
  anchorMin[axis] = anchor;
  anchorMax[axis] = anchor;
  sizeDelta[axis] = size;
  anchoredPosition[axis] = end ? -inset - size * (1.0f - pivot[axis]) : inset + size * pivot[axis];
}

void RectTransform::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {0, 0};
  anchoredPosition = {0, 0};
}

void RectTransform::ApplyToTransform() {
  auto* p = parentRect();
  if (!p || IsRootCanvas()) return;
  ApplyToTransform(p->rect());
}

void RectTransform::ApplyToTransform(const Rect& pr) {
  Vector2 lo{pr.x + anchorMin.x * pr.width, pr.y + anchorMin.y * pr.height};
  Vector2 hi{pr.x + anchorMax.x * pr.width, pr.y + anchorMax.y * pr.height};
  // In a parent spanning -400 to 400, full-width anchors with pivot 0.5 and offset 20 give 0 + 20
  // = 20.
  Vector2 pos = lo + (hi - lo) * pivot + anchoredPosition;
  Vector3 current = transform().localPosition();
  // Anchors say nothing about depth, so z is kept.
  Vector3 next{pos.x, pos.y, current.z};
  if (current != next) transform().SetLocalPosition(next);
}

void RectTransform::SetPivotScreenPosition(const Vector2& screenPoint) {
  auto* p = parentRect();
  if (!p) return;
  const Vector3 local = p->transform().InverseTransformPoint(Vector3(screenPoint, 0.0f));
  const Rect pr = p->rect();
  const Vector2 lo{pr.x + anchorMin.x * pr.width, pr.y + anchorMin.y * pr.height};
  const Vector2 hi{pr.x + anchorMax.x * pr.width, pr.y + anchorMax.y * pr.height};
  // Solves ApplyToTransform's sum for the anchored position; the parent's inverse above has
  // already removed the canvas scale.
  anchoredPosition = Vector2(local) - (lo + (hi - lo) * pivot);
  ApplyToTransform();
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
  Rect r = rect();
  Matrix4x4 m = transform().localToWorldMatrix();
  const Vector2 local[4] = {{r.x, r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}};
  for (int i = 0; i < 4; ++i) corners[i] = Vector3(m * Vector4(local[i], 0.0f, 1.0f));
}

// For a rotated element the box is larger than the element: an unscaled 100 by 100 square turned
// 45 degrees gives about 141 by 141.
Rect RectTransform::worldRect() const {
  Vector3 c[4];
  GetWorldCorners(c);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const auto& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::ContainsScreenPoint(const Vector2& screenPoint) const {
  // Testing in local space keeps rotated and scaled elements exact; points on the edge count as
  // inside.
  Matrix4x4 inv = transform().worldToLocalMatrix();
  Vector3 local = Vector3(inv * Vector4(screenPoint, 0.0f, 1.0f));
  Rect r = rect();
  return local.x >= r.x && local.x <= r.xMax() && local.y >= r.y && local.y <= r.yMax();
}

RectTransform& EnsureRectTransform(GameObject& go) {
  if (auto* rt = go.GetComponent<RectTransform>()) return *rt;
  return *go.AddComponent<RectTransform>();
}

GameObject* CreateUIObject(const std::string& name, Transform* parent) {
  GameObject* go = GameObject::Create(name, parent);
  // Without a parent the object keeps the layer it was created with.
  if (parent) go->layer = parent->gameObject().layer;
  EnsureRectTransform(*go);
  return go;
}

}  // namespace engine
