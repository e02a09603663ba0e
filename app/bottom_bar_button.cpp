/*
 * Shows or hides the selected background and plays the icon's hop as one sequence, which doubles
 * as the guard against a second hop.
 */
#include "app/bottom_bar_button.h"

#include "app/ui_tweens.h"
#include "engine/core/tween_shortcuts.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace golf {

void BottomBarButton::SetActiveButton(bool value) {
  if (backgroundSelected) backgroundSelected->gameObject().SetActive(value);
}

void BottomBarButton::AnimateIcon() {
  if (!icon || sequence.IsActive()) return;
  auto& rect = *icon->GetComponent<engine::RectTransform>();
  engine::Transform& t = icon->transform();
  // Read only while no hop runs; a height taken mid-hop would become the new rest and let the icon
  // creep upwards.
  const float restY = rect.anchoredPosition.y;
  sequence = engine::Tweens::Sequence();
  sequence.SetLink(gameObject());
  sequence.Append(engine::DOScale(t, scale, upDuration).SetEase(engine::Ease::InCubic));
  sequence.Append(ui_tweens::MoveAnchoredY(rect, restY + moveUp, upDuration));
  // Joined to the rise, so the scale is back to 1 before the icon comes down; with the defaults
  // the hop lasts 0.1 + 0.1 + 0.06 = 0.26 s.
  sequence.Join(engine::DOScale(t, 1.0f, downDuration).SetEase(engine::Ease::OutQuad));
  sequence.Append(ui_tweens::MoveAnchoredY(rect, restY, downDuration));
}

void BottomBarButton::OnDestroy() { sequence.Kill(); }

}  // namespace golf
