/*
 * Measures UI elements and arranges the children of layout groups. LayoutUtility answers size
 * questions for a single rectangle, asking its LayoutElement, LayoutGroup and graphics; a group
 * answers by asking the same of its children, so measuring recurses down the tree. SetLayout then
 * uses those sizes to write the children's anchors, sizes and positions. ContentSizeFitter applies
 * the same measurements to its own rectangle.
 */
#include "engine/ui/layout.h"

#include <algorithm>

#include "engine/ui/graphic.h"

namespace engine {
namespace {

const LayoutElement* ElementOf(const RectTransform& rt) {
  auto* e = rt.GetComponent<LayoutElement>();
  return e && e->enabled() ? e : nullptr;
}

const LayoutGroup* GroupOf(const RectTransform& rt) {
  auto* g = rt.GetComponent<LayoutGroup>();
  return g && g->enabled() ? g : nullptr;
}

// A child's size inside this group's, without asking the hierarchy again; only a root canvas
// sizes itself from the screen instead.
Vector2 ChildSize(const RectTransform& child, const Vector2& groupSize) {
  return child.IsRootCanvas() ? child.size() : child.SizeInParent(groupSize);
}

}  // namespace

namespace LayoutUtility {

// A LayoutElement value of zero or more overrides the group's answer; a negative one means unset.
float GetMinSize(const RectTransform& rt, RectAxis axis) {
  if (auto* e = ElementOf(rt)) {
    float v = axis == RectAxis::Horizontal ? e->minWidth : e->minHeight;
    if (v >= 0) return v;
  }
  if (auto* g = GroupOf(rt)) return g->MinSize(axis);
  return 0.0f;
}

// An explicit element value replaces the group and graphics, otherwise the largest of them counts.
// Either way the result is never below the minimum size.
float GetPreferredSize(const RectTransform& rt, RectAxis axis) {
  if (auto* e = ElementOf(rt)) {
    float v = axis == RectAxis::Horizontal ? e->preferredWidth : e->preferredHeight;
    if (v >= 0) return std::max(v, GetMinSize(rt, axis));
  }
  float pref = 0;
  if (auto* g = GroupOf(rt)) pref = g->PreferredSize(axis);
  for (Graphic* gr : rt.GetComponents<Graphic>()) {
    if (!gr->enabled()) continue;
    pref = std::max(pref, axis == RectAxis::Horizontal ? gr->preferredWidth() : gr->preferredHeight());
  }
  return std::max(pref, GetMinSize(rt, axis));
}

// Only a LayoutElement can make an object flexible; a nested group does not pass on its children's
// flexibility.
float GetFlexibleSize(const RectTransform& rt, RectAxis axis) {
  if (auto* e = ElementOf(rt)) {
    float v = axis == RectAxis::Horizontal ? e->flexibleWidth : e->flexibleHeight;
    if (v >= 0) return v;
  }
  return 0.0f;
}

}  // namespace LayoutUtility

// Collects the children that take part, in sibling order unless reversed. Inactive ones, those
// without a RectTransform and those told to ignore layout take no space.
std::vector<RectTransform*> LayoutGroup::layoutChildren() const {
  std::vector<RectTransform*> out;
  for (Transform* child : transform().children()) {
    GameObject& go = child->gameObject();
    if (!go.activeSelf()) continue;
    auto* rt = go.GetComponent<RectTransform>();
    if (!rt) continue;
    if (auto* e = ElementOf(*rt); e && e->ignoreLayout) continue;
    out.push_back(rt);
  }
  if (reverseArrangement) std::reverse(out.begin(), out.end());
  return out;
}

// Sums along the group's direction and takes the largest across it. A vertical group with minimum
// heights 20, 30 and 10, spacing 5 and padding 4 above and below needs 60 + 10 + 8 = 78.
float LayoutGroup::MinSize(RectAxis axis) const {
  bool along = (axis == RectAxis::Vertical) == isVertical();
  float pad = axis == RectAxis::Horizontal ? padding.horizontal() : padding.vertical();
  auto children = layoutChildren();
  float total = 0;
  for (auto* c : children) {
    float v = LayoutUtility::GetMinSize(*c, axis);
    total = along ? total + v : std::max(total, v);
  }
  if (along && children.size() > 1) total += spacing * static_cast<float>(children.size() - 1);
  return total + pad;
}

float LayoutGroup::PreferredSize(RectAxis axis) const {
  bool along = (axis == RectAxis::Vertical) == isVertical();
  bool controls = axis == RectAxis::Horizontal ? childControlWidth : childControlHeight;
  float pad = axis == RectAxis::Horizontal ? padding.horizontal() : padding.vertical();
  auto children = layoutChildren();
  float total = 0;
  for (auto* c : children) {
    // A size the group does not control will not be changed by it, so the child's current size
    // counts instead of its preferred one.
    float v = controls ? LayoutUtility::GetPreferredSize(*c, axis) : c->size()[static_cast<int>(axis)];
    total = along ? total + v : std::max(total, v);
  }
  if (along && children.size() > 1) total += spacing * static_cast<float>(children.size() - 1);
  return total + pad;
}

void LayoutGroup::SetLayout() {
  if (auto* self = GetComponent<RectTransform>()) SetLayout(self->size());
}

void LayoutGroup::SetLayout(const Vector2& size) {
  auto children = layoutChildren();
  if (children.empty()) return;
  // The alignment value numbers a 3 by 3 grid row by row: 5 gives column 2 and row 1, the middle
  // right.
  int col = static_cast<int>(childAlignment) % 3, row = static_cast<int>(childAlignment) / 3;
  for (int a = 0; a < 2; ++a) {
    auto axis = static_cast<RectAxis>(a);
    bool along = (a == 1) == isVertical();
    bool controls = a == 0 ? childControlWidth : childControlHeight;
    bool expand = a == 0 ? childForceExpandWidth : childForceExpandHeight;
    float padStart = a == 0 ? padding.left : padding.top;
    float available = size[a] - (a == 0 ? padding.horizontal() : padding.vertical());
    // 0 start, 0.5 centre, 1 end: horizontal from the left, vertical from the top.
    float align = a == 0 ? static_cast<float>(col) * 0.5f : static_cast<float>(row) * 0.5f;
    std::vector<float> sizes;
    float totalFlex = 0, total = 0;
    for (auto* c : children) {
      float s = controls ? LayoutUtility::GetPreferredSize(*c, axis) : ChildSize(*c, size)[a];
      float flex = LayoutUtility::GetFlexibleSize(*c, axis);
      // Forced expansion gives each child at least one share of the spare space.
      if (expand) flex = std::max(flex, 1.0f);
      sizes.push_back(s);
      totalFlex += flex;
      total += s;
    }
    if (along) {
      total += spacing * static_cast<float>(children.size() - 1);
      float extra = available - total;
      if (controls && extra > 0 && totalFlex > 0) {
        for (size_t i = 0; i < children.size(); ++i) {
          float flex = LayoutUtility::GetFlexibleSize(*children[i], axis);
          if (expand) flex = std::max(flex, 1.0f);
          // With 300 available, sizes 50 and 100 and spacing 10, 140 is left over; equal shares
          // make them 120 and 170.
          sizes[i] += extra * flex / totalFlex;
        }
        // The spare space is used up, so alignment must not shift the children any further.
        total = available;
      }
      // Children that overflow start at the padding instead of being pushed out before it.
      float pos = padStart + std::max(0.0f, available - total) * align;
      for (size_t i = 0; i < children.size(); ++i) {
        RectTransform& c = *children[i];
        // Positions count from the left edge and from the top, which is why the vertical ones
        // below are negative.
        c.anchorMin[a] = c.anchorMax[a] = a == 0 ? 0.0f : 1.0f;
        if (controls) c.sizeDelta[a] = sizes[i];
        float s = controls ? sizes[i] : ChildSize(c, size)[a];
        // Converts a start edge to a pivot position: start 10, size 40 and pivot 0.5 give 30
        // across or -30 down.
        c.anchoredPosition[a] = a == 0 ? pos + s * c.pivot.x : -pos - s * (1.0f - c.pivot.y);
        pos += sizes[i] + spacing;
      }
    } else {
      for (size_t i = 0; i < children.size(); ++i) {
        RectTransform& c = *children[i];
        float flex = LayoutUtility::GetFlexibleSize(c, axis);
        float s = sizes[i];
        // Across the group, a stretching child fills the space but keeps its minimum: with 100
        // available, a minimum of 120 stays 120. Other controlled children keep their preferred
        // size, capped at 100.
        if (controls) s = (expand || flex > 0) ? std::max(available, LayoutUtility::GetMinSize(c, axis)) : std::min(available, s);
        else s = ChildSize(c, size)[a];
        c.anchorMin[a] = c.anchorMax[a] = a == 0 ? 0.0f : 1.0f;
        if (controls) c.sizeDelta[a] = s;
        // Not clamped here, so a centred child of 120 in 100 starts 10 early and overhangs both
        // sides equally.
        float pos = padStart + (available - s) * align;
        c.anchoredPosition[a] = a == 0 ? pos + s * c.pivot.x : -pos - s * (1.0f - c.pivot.y);
      }
    }
  }
}

// Width is applied before height is measured, so the height query already sees the new width. An
// unconstrained axis keeps its size.
void ContentSizeFitter::SetLayout() {
  auto* rt = GetComponent<RectTransform>();
  if (!rt) return;
  for (int a = 0; a < 2; ++a) {
    FitMode mode = a == 0 ? horizontalFit : verticalFit;
    if (mode == FitMode::Unconstrained) continue;
    auto axis = static_cast<RectAxis>(a);
    float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis) : LayoutUtility::GetPreferredSize(*rt, axis);
    rt->SetSizeWithCurrentAnchors(axis, size);
  }
}

}  // namespace engine
