/*
 * Moves a strip of cells under a drag and eases it to rest on one of them. The strip's anchored x
 * holds the scroll: scrollPosition() reads it as cells and SetScroll() writes it back, so drag and
 * tween work on the same value. A press kills the running snap, dragging shifts the strip and
 * smooths a velocity, and release picks a target for ScrollTo().
 */
#include "engine/ui/snap_carousel.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/ui/canvas.h"

namespace engine {

int SnapCarousel::cellCount() const {
  if (!content) return 0;
  int n = 0;
  for (Transform* c : content->transform().children()) n += c->gameObject().activeSelf() ? 1 : 0;
  return n;
}

void SnapCarousel::Start() { LayoutCells(); }
void SnapCarousel::LateUpdate() { LayoutCells(); }

void SnapCarousel::LayoutCells() {
  if (!content) return;
  int i = 0;
  for (Transform* c : content->transform().children()) {
    if (!c->gameObject().activeSelf()) continue;
    if (auto* rt = c->gameObject().GetComponent<RectTransform>()) {
      rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
      rt->anchoredPosition = {cellSpacing * static_cast<float>(i), rt->anchoredPosition.y};
    }
    // An active child without a RectTransform still uses up a slot, which keeps the numbering in
    // step with cellCount().
    ++i;
  }
}

float SnapCarousel::scrollPosition() const {
  if (!content || cellSpacing == 0) return 0;
  return -content->anchoredPosition.x / cellSpacing;
}

void SnapCarousel::SetScroll(float cells) {
  if (content) content->anchoredPosition.x = -cells * cellSpacing;
}

float SnapCarousel::GetNormalizedPosition(int cell) const { return static_cast<float>(cell) - scrollPosition(); }

float SnapCarousel::UnitsPerPixel() const {
  // Pointer deltas are pixels; the strip moves in its canvas's units.
  Canvas* c = nullptr;
  // The walk goes on to the root, so the outermost canvas wins. At a scale factor of 2, a 10 pixel
  // drag moves the strip 5 units.
  for (Transform* t = &transform(); t; t = t->parent()) {
    if (auto* found = t->gameObject().GetComponent<Canvas>()) c = found;
  }
  float s = c ? c->scaleFactor() : 1.0f;
  return s > 0 ? 1.0f / s : 1.0f;
}

void SnapCarousel::ScrollTo(int index, float duration, Ease ease) {
  int n = cellCount();
  if (n == 0) return;
  index = Mathf::Clamp(index, 0, n - 1);
  snap_.Kill();
  bool changed = index != index_;
  // From here on the index names the target, not the cell in view: with a positive duration,
  // listeners hear of the change while the strip has yet to arrive.
  index_ = index;
  if (duration <= 0) {
    SetScroll(static_cast<float>(index));
  } else {
    snap_ = Tweens::To<float>([this] { return scrollPosition(); }, [this](float v) { SetScroll(v); },
                              static_cast<float>(index), duration)
                .SetEase(ease)
                .SetUpdate(true)
                .SetLink(gameObject());
  }
  if (changed) OnIndexChanged(index_);
}

void SnapCarousel::OnInitializePotentialDrag(PointerEventData&) {
  snap_.Kill();
  velocity_ = 0;
}

void SnapCarousel::OnBeginDrag(PointerEventData& e) {
  dragging_ = true;
  snap_.Kill();
  OnBeginDragEvent(e);
}

void SnapCarousel::OnDrag(PointerEventData& e) {
  if (!content) return;
  float dx = e.delta.x * UnitsPerPixel();
  content->anchoredPosition.x += dx;
  // Rubber band: past either end the strip moves at half speed.
  float pos = scrollPosition();
  float last = static_cast<float>(std::max(0, cellCount() - 1));
  // dx is already applied in full, so half is taken back: from cell 0 at spacing 400, a pull of 40
  // gives position -0.1 and x ends at 20.
  if (pos < 0 || pos > last) content->anchoredPosition.x -= dx * 0.5f;
  float dt = std::max(Time::unscaledDeltaTime(), 1e-4f);
  velocity_ = Mathf::Lerp(velocity_, dx / dt, 0.5f);
  OnDragEvent(e);
}

void SnapCarousel::OnEndDrag(PointerEventData& e) {
  dragging_ = false;
  float pos = scrollPosition();
  // With index 2 and a release at 2.3, rounding gives 2; a velocity of -900 then makes it 3, as a
  // strip moving left brings up the next cell. A drag that already reached another cell gets no
  // extra step. ScrollTo() clamps the result.
  int target = static_cast<int>(std::lround(pos));
  // A flick goes one cell on even when the strip did not travel half a cell.
  if (std::fabs(velocity_) > flickSpeed && target == index_) target += velocity_ < 0 ? 1 : -1;
  ScrollTo(target, snapDuration, snapEase);
  OnEndDragEvent(e);
}

}  // namespace engine
