#pragma once
// The rectangle of a UI element inside its parent's rectangle: anchors (fractions of the
// parent), pivot (fraction of itself), anchored position (pivot offset from the anchors' point)
// and size delta (size beyond the anchors' span). Rotation and scale stay on the Transform.
#include "engine/core/game_object.h"

namespace engine {

enum class RectAxis { Horizontal = 0, Vertical = 1 };
enum class RectEdge { Left, Right, Top, Bottom };

class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0.0f, 0.0f};
  Vector2 sizeDelta{100.0f, 100.0f};

  // Local rectangle, relative to the pivot.
  Rect rect() const;
  // The same inside a parent rectangle of the given size, for a layout pass that already knows it.
  Rect RectInParent(const Vector2& parentSize) const;
  Vector2 size() const { return {rect().width, rect().height}; }
  RectTransform* parentRect() const;

  void SetSizeWithCurrentAnchors(RectAxis axis, float size);
  void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);
  // Anchors spanning the parent with zero offsets.
  void Stretch();

  // Corners in world space: bottom-left, top-left, top-right, bottom-right. For screen-space
  // canvases world space is screen pixels.
  void GetWorldCorners(Vector3 corners[4]) const;
  // The corners' bounding box in world (screen) space.
  Rect worldRect() const;
  bool ContainsScreenPoint(const Vector2& screenPoint) const;

  // Sets the anchored position so the pivot lands on a screen point (pixels, for screen-space
  // canvases), whatever the anchors and the canvas scale.
  void SetPivotScreenPosition(const Vector2& screenPoint);

  // Moves the transform to where the anchors put the pivot; the canvas calls it every frame.
  void ApplyToTransform();
  // The same with the parent's rectangle already known, for an element below a canvas's root.
  void ApplyToTransform(const Rect& parentRect);
  bool IsRootCanvas() const;
};

// The RectTransform of an object, added when it has none.
RectTransform& EnsureRectTransform(GameObject& go);
// Creates a UI object under a parent with a RectTransform.
GameObject* CreateUIObject(const std::string& name, Transform* parent);

}  // namespace engine
