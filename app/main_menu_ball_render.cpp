/*
 * Keeps a spin that Update applies and damps towards zero, until a drag takes over and turns the
 * ball directly. The input pair holds the last drag step, and OnEndDrag copies it into the target
 * pair for Update to carry on.
 */
#include "app/main_menu_ball_render.h"

#include <algorithm>

#include "app/random_range.h"
#include "engine/core/math.h"
#include "engine/core/time.h"
#include "engine/render/screen.h"

namespace golf {

engine::Vector2 MainMenuBallRender::MouseAxes(const engine::Vector2& pixelDelta) {
  // The floor of 1 prevents a division by zero when the screen has no height.
  return pixelDelta / static_cast<float>(std::max(1, engine::Screen::height()));
}

void MainMenuBallRender::OnEnable() {
  const auto randomSpin = [this] {
    const float magnitude = RandomRange(MinStartSpeed, startSpeed);
    return RandomRange(-1, 1) < 0 ? -magnitude : magnitude;
  };
  targetX = randomSpin();
  targetY = randomSpin();
}

void MainMenuBallRender::Turn(float x, float y) {
  if (!ballTransform) return;
  ballTransform->Rotate(engine::Vectors::up, -x, engine::Space::World);
  ballTransform->Rotate(engine::Vectors::right, y, engine::Space::World);
}

void MainMenuBallRender::Update() {
  if (nowDragging) return;
  // At 1/60 s and damping 10, t is about 0.17 and a spin of 30 drops to 25; the cap at 1 keeps a
  // long frame from swinging past zero.
  const float t = std::min(1.0f, engine::Time::deltaTime() * rotationDamping);
  targetX += (0 - targetX) * t;
  targetY += (0 - targetY) * t;
  Turn(targetX, targetY);
}

void MainMenuBallRender::OnPointerDown(engine::PointerEventData&) {
  targetX = targetY = 0;
  inputX = inputY = 0;
}

void MainMenuBallRender::OnBeginDrag(engine::PointerEventData&) {
  targetX = targetY = 0;
  nowDragging = true;
  inputX = inputY = 0;
}

void MainMenuBallRender::OnDrag(engine::PointerEventData& e) {
  const engine::Vector2 axes = MouseAxes(e.delta);
  // A 10-pixel step on a 1000-pixel-high screen gives 0.01 * 10 * 57.3, about 5.7 degrees.
  inputX = axes.x * rotationSpeed * DegreesPerRadian;
  inputY = axes.y * rotationSpeed * DegreesPerRadian;
  Turn(inputX, inputY);
}

void MainMenuBallRender::OnEndDrag(engine::PointerEventData&) {
  nowDragging = false;
  targetX = inputX;
  targetY = inputY;
}

}  // namespace golf
