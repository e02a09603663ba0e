#pragma once
// Tweens the menu screens share on UI elements. Positions go through the rectangle's anchored
// position, because the canvas puts every UI transform back where its rectangle says each frame.
#include "engine/core/tween.h"

namespace engine {
class CanvasGroup;
class Graphic;
class RectTransform;
class Transform;
}  // namespace engine

namespace golf::ui_tweens {

engine::Tween FadeGraphic(engine::Graphic& graphic, float endAlpha, float duration);
engine::Tween FadeGroup(engine::CanvasGroup& group, float endAlpha, float duration);
engine::Tween MoveAnchoredX(engine::RectTransform& rect, float endX, float duration);
engine::Tween MoveAnchoredY(engine::RectTransform& rect, float endY, float duration);
// Turns about the local z axis from the current angle to `endDegrees`, the long way if asked
// (-360 is a whole turn, not none).
engine::Tween TurnZ(engine::Transform& transform, float endDegrees, float duration);
// Sets a graphic's alpha at once.
void SetAlpha(engine::Graphic& graphic, float alpha);
// Places a rectangle so its pivot sits on a world point (anchors at one point assumed).
void PlaceAtWorld(engine::RectTransform& rect, const engine::Vector3& world);
// The anchored position that puts the rectangle's pivot on a world point.
engine::Vector2 AnchoredPositionAt(const engine::RectTransform& rect, const engine::Vector3& world);

}  // namespace golf::ui_tweens
