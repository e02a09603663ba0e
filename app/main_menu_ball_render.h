#pragma once
// The ball preview of the main menu: it spins on its own after the menu opens, stops under a
// tap, turns with a drag and keeps the last drag's speed after a flick, slowing down.
#include "engine/core/game_object.h"
#include "engine/ui/event_interfaces.h"

namespace golf {

class MainMenuBallRender : public engine::Behaviour,
                           public engine::IPointerDownHandler,
                           public engine::IBeginDragHandler,
                           public engine::IDragHandler,
                           public engine::IEndDragHandler {
 public:
  static constexpr float DegreesPerRadian = 57.29578f;
  static constexpr float MinStartSpeed = 10;

  engine::Transform* ballTransform = nullptr;
  float rotationDamping = 10;
  float rotationSpeed = 10;
  float startSpeed = 30;
  float inputX = 0, inputY = 0;    // last drag speed, degrees per frame
  float targetX = 0, targetY = 0;  // current spin, degrees per frame
  bool nowDragging = false;

  // The pointer's movement as a mouse axis: a fraction of the screen's height.
  static engine::Vector2 MouseAxes(const engine::Vector2& pixelDelta);

  void OnEnable() override;
  void Update() override;
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;

 private:
  void Turn(float x, float y);
};

}  // namespace golf
