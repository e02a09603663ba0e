/*
 * Turns pointer events into button events and animates the scale as feedback. The pulse and the
 * punch both work from the rest scale taken in Awake(), so that must run before either starts.
 */
#include "engine/ui/ui_button.h"

#include "engine/core/game_object.h"
#include "engine/core/tween_shortcuts.h"
#include "engine/ui/canvas_group.h"

namespace engine {

bool UIButton::IsInteractable() const { return interactable && CanvasGroup::InteractableOf(gameObject()); }

void UIButton::Awake() { restScale_ = transform().localScale(); }

void UIButton::OnEnable() {
  if (loopAnimation.enabled) StartLoopAnimation();
}

// Killing a tween may leave the scale partway, so the rest scale is put back after both are gone.
void UIButton::OnDisable() {
  loop_.Kill();
  punch_.Kill();
  transform().SetLocalScale(restScale_);
}

void UIButton::StartLoopAnimation() {
  // Set before the early return, so a button that is inactive now starts its pulse in OnEnable().
  loopAnimation.enabled = true;
  if (loop_.IsActive() || !isActiveAndEnabled()) return;
  transform().SetLocalScale(restScale_);
  // From a rest scale of 1 the default pulse rises to 1.06 in 0.8 seconds and takes as long back.
  loop_ = DOScale(transform(), restScale_ * (1.0f + loopAnimation.scale), loopAnimation.duration)
              .SetEase(Ease::InOutSine)
              .SetLoops(-1, LoopType::Yoyo)
              .SetUpdate(true);
}

void UIButton::StopLoopAnimation() {
  loopAnimation.enabled = false;
  loop_.Kill();
  transform().SetLocalScale(restScale_);
}

void UIButton::ExecuteClick() {
  if (!IsInteractable()) return;
  // Both tweens write the scale, so a running pulse rules out the punch.
  if (punchOnClick && !loop_.IsActive()) {
    punch_.Kill(true);
    punch_ = DOPunchScale(transform(), restScale_ * 0.1f, 0.25f, 6, 0.5f).SetUpdate(true);
  }
  OnClick();
}

void UIButton::OnPointerClick(PointerEventData& e) {
  if (e.button == InputButton::Left) ExecuteClick();
}
void UIButton::OnPointerDown(PointerEventData& e) {
  if (e.button == InputButton::Left && IsInteractable()) OnPointerDownEvent();
}
void UIButton::OnPointerUp(PointerEventData& e) {
  if (e.button == InputButton::Left && IsInteractable()) OnPointerUpEvent();
}

}  // namespace engine
