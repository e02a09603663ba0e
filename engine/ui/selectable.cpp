/*
 * Derives a control's look from pointer flags and interactability, and builds buttons and sliders
 * on that. Pointer events set the flags and ApplyTint recomputes the state from them, so the state
 * itself is not stored. A Slider turns pointer positions into a fraction of its track, and Set,
 * where value changes meet, clamps, stores, moves the visuals and notifies.
 */
#include "engine/ui/selectable.h"

#include <cmath>

#include "engine/ui/canvas_group.h"

namespace engine {

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::InteractableOf(gameObject()); }

// Checked in priority order: Disabled hides the pointer flags without clearing them. A press
// dragged outside shows Normal, and shows Pressed again if it returns before release.
SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

// Forgets the pointer so that a control disabled under it does not come back highlighted or
// pressed.
void Selectable::OnDisable() {
  pointerInside_ = false;
  pointerDown_ = false;
  ApplyTint();
}

// Canvas groups and the interactable flag can change from anywhere; follow them each frame.
void Selectable::LateUpdate() { ApplyTint(); }

void Selectable::ApplyTint() {
  if (!targetGraphic || !tintEnabled) return;
  Color c;
  switch (currentSelectionState()) {
    case SelectionState::Normal: c = colors.normalColor; break;
    case SelectionState::Highlighted: c = colors.highlightedColor; break;
    case SelectionState::Pressed: c = colors.pressedColor; break;
    case SelectionState::Disabled: c = colors.disabledColor; break;
  }
  targetGraphic->tintColor = c * colors.colorMultiplier;
}

void Selectable::OnPointerEnter(PointerEventData&) {
  pointerInside_ = true;
  ApplyTint();
}
void Selectable::OnPointerExit(PointerEventData&) {
  pointerInside_ = false;
  ApplyTint();
}
void Selectable::OnPointerDown(PointerEventData& e) {
  if (e.button != InputButton::Left) return;
  pointerDown_ = true;
  // Touches have no hover, so a press counts as being inside.
  pointerInside_ = true;
  ApplyTint();
}
void Selectable::OnPointerUp(PointerEventData& e) {
  if (e.button != InputButton::Left) return;
  pointerDown_ = false;
  ApplyTint();
}

void Button::OnPointerClick(PointerEventData& e) {
  if (e.button != InputButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
  onClick();
}

void Slider::Start() { UpdateVisuals(); }

float Slider::normalizedValue() const {
  // An empty range has no fraction, so it reads as 0.
  return maxValue == minValue ? 0.0f : Mathf::InverseLerp(minValue, maxValue, value_);
}
void Slider::SetNormalizedValue(float v) { SetValue(Mathf::Lerp(minValue, maxValue, v)); }
void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
  // minValue may exceed maxValue, so the bounds are ordered before clamping.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = Mathf::Clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  bool changed = v != value_;
  // Stored and drawn before the event, so listeners read the new value; setting the same value
  // redraws without notifying.
  value_ = v;
  UpdateVisuals();
  if (changed && notify) onValueChanged(v);
}

// Only anchors on the sliding axis move. At 0.3 with RightToLeft the fill spans 0.7 to 1 and the
// handle sits at 0.7.
void Slider::UpdateVisuals() {
  float n = normalizedValue();
  bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
  bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  int a = vertical ? 1 : 0;
  if (fillRect) {
    fillRect->anchorMin[a] = reversed ? 1.0f - n : 0.0f;
    fillRect->anchorMax[a] = reversed ? 1.0f : n;
  }
  if (handleRect) {
    float p = reversed ? 1.0f - n : n;
    handleRect->anchorMin[a] = p;
    handleRect->anchorMax[a] = p;
  }
}

void Slider::UpdateFromPointer(const Vector2& screen) {
  // The handle's parent (or the fill's) is the track the value runs along.
  RectTransform* track = handleRect ? handleRect->parentRect() : fillRect ? fillRect->parentRect() : GetComponent<RectTransform>();
  if (!track) return;
  Matrix4x4 inv = track->transform().worldToLocalMatrix();
  Vector3 local = Vector3(inv * Vector4(screen, 0.0f, 1.0f));
  Rect r = track->rect();
  bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
  bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  // With a track starting at x -100 and 200 wide, a local x of 50 gives 150 / 200 = 0.75; a
  // reversed direction sets 0.25.
  float t = vertical ? (local.y - r.y) / r.height : (local.x - r.x) / r.width;
  t = Mathf::Clamp01(t);
  SetNormalizedValue(reversed ? 1.0f - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
  // The base call records the press and updates the tint; the value then jumps to the pressed
  // point at once.
  Selectable::OnPointerDown(e);
  if (IsInteractable() && e.button == InputButton::Left) UpdateFromPointer(e.position);
}
// There is no inside check: a drag past the track's end keeps the slider at that end.
void Slider::OnDrag(PointerEventData& e) {
  if (IsInteractable() && e.button == InputButton::Left) UpdateFromPointer(e.position);
}

}  // namespace engine
