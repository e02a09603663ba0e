#pragma once
// Automatic layout: horizontal and vertical groups place their children; a content size fitter
// sizes its own rectangle to what its content prefers; a layout element overrides the sizes a
// child reports or takes it out of the layout.
#include "engine/core/game_object.h"
#include "engine/render/font.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class LayoutElement : public Behaviour {
 public:
  bool ignoreLayout = false;
  // Negative: not set.
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;
};

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
  float horizontal() const { return left + right; }
  float vertical() const { return top + bottom; }
};

class LayoutGroup : public Behaviour {
 public:
  RectOffset padding;
  float spacing = 0;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  bool childControlWidth = true;
  bool childControlHeight = true;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  bool reverseArrangement = false;

  // The children this group places: active, with a RectTransform, not ignoring layout.
  std::vector<RectTransform*> layoutChildren() const;
  float MinSize(RectAxis axis) const;
  float PreferredSize(RectAxis axis) const;
  // Places the children inside this group's rectangle.
  void SetLayout();
  // The same with this group's size already known, for a layout pass that worked it out.
  void SetLayout(const Vector2& size);

 protected:
  virtual bool isVertical() const = 0;
};

class HorizontalLayoutGroup : public LayoutGroup {
 protected:
  bool isVertical() const override { return false; }
};
class VerticalLayoutGroup : public LayoutGroup {
 protected:
  bool isVertical() const override { return true; }
};

enum class FitMode { Unconstrained, MinSize, PreferredSize };

class ContentSizeFitter : public Behaviour {
 public:
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;
  void SetLayout();
};

// What an element asks of the layout, combining its graphics, its group and its LayoutElement.
namespace LayoutUtility {
float GetMinSize(const RectTransform& rt, RectAxis axis);
float GetPreferredSize(const RectTransform& rt, RectAxis axis);
float GetFlexibleSize(const RectTransform& rt, RectAxis axis);
}  // namespace LayoutUtility

}  // namespace engine
