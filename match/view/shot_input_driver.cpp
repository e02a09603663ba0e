#include "match/view/shot_input_driver.h"

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"
#include "match/ball_level_record.h"
#include "match/ball_physics.h"
#include "match/player.h"
#include "match/view/uigb_controller.h"

namespace golf {

using engine::Vector2;
using engine::Vector3;

namespace {
// Shots aim a little long: the cup's magnet takes a ball that arrives with some speed left, and
// one that stops short costs a stroke.
constexpr float OvershootShare = 1.1f;
// The smallest tension the driver plays is this much above the dead zone, so it always shoots.
constexpr float DeadZoneMargin = 0.02f;
// Ground points behind the ball the drag may use, in world units.
constexpr float NearestGroundPoint = 0.02f;
constexpr float FarthestGroundPoint = 100.0f;
constexpr int GroundPointSamples = 400;
// Kept clear of the edges of the HUD's aiming band and of the screen.
constexpr float BandMargin = 0.005f;
constexpr int ForceCurveSearchSteps = 40;

bool InsideScreen(const Vector2& viewport) {
  return viewport.x >= 0 && viewport.x <= 1 && viewport.y >= 0 && viewport.y <= 1;
}

// A press on another element above the aiming surface (the pause button) would not aim at all.
bool PressReachesHud(const UIGBController& hud, const Vector2& screenPoint) {
  engine::EventSystem* events = engine::EventSystem::current();
  if (!events) return true;
  engine::PointerEventData pointer;
  pointer.position = screenPoint;
  std::vector<engine::RaycastResult> hits;
  events->RaycastAll(pointer, hits);
  return hits.empty() || hits.front().gameObject == &hud.gameObject();
}
}  // namespace

float ShotInputDriver::TensionFor(const BallPhysics& ball, float distance, float deadZone) {
  // Ground takes a fixed speed off every step, so a ball starting at v rolls v² / (2 a).
  const float perSecondLoss = ball.decceleration / BallLevelRecord::FrameTime;
  const float speed = std::sqrt(2.0f * perSecondLoss * std::max(distance, 0.0f) * OvershootShare);
  const float wanted = ball.maxHitForce > 0 ? speed / ball.maxHitForce : 1.0f;
  // The force curve rises with the tension; find where it gives the wanted share.
  float lo = 0, hi = 1;
  for (int i = 0; i < ForceCurveSearchSteps; ++i) {
    const float mid = (lo + hi) / 2;
    (ball.hitForceCurve.Evaluate(mid) < wanted ? lo : hi) = mid;
  }
  return engine::Mathf::Clamp(hi, deadZone + DeadZoneMargin, 1.0f);
}

ShotInputDriver::ShotPlanner ShotInputDriver::AimAt(Vector3 target) {
  return [target](const BallPhysics& ball) -> std::optional<Shot> {
    const Vector3 from = ball.transform().position();
    Vector3 toTarget = target - from;
    toTarget.y = 0;
    const float distance = engine::Magnitude(toTarget);
    if (distance <= 0) return std::nullopt;
    const UIGBController* hud = UIGBController::DoesInstanceExist();
    const float deadZone = hud ? hud->tensionDeadZone : 0.3f;
    return Shot{toTarget / distance, TensionFor(ball, distance, deadZone)};
  };
}

std::optional<ShotInputDriver::Drag> ShotInputDriver::PlanDrag(const engine::Camera& camera, const UIGBController& hud,
                                                               const Vector3& ball, const Shot& shot) {
  Vector3 direction = shot.direction;
  direction.y = 0;
  direction = engine::Normalized(direction);
  if (engine::Magnitude(direction) == 0) return std::nullopt;
  const Vector2 ballViewport = Vector2(camera.WorldToViewportPoint(ball));
  const float dragLength = shot.tension * hud.maxTension;

  // The shot runs from the pointer's ground point through the ball, so the release goes onto a
  // ground point behind the ball; of those the HUD can read, take the one whose distance from
  // the ball on screen is closest to the drag length, so the press lands near the ball.
  std::optional<Vector2> best;
  float bestScore = std::numeric_limits<float>::infinity();
  const float ratio = std::pow(FarthestGroundPoint / NearestGroundPoint, 1.0f / (GroundPointSamples - 1));
  float s = NearestGroundPoint;
  for (int i = 0; i < GroundPointSamples; ++i, s *= ratio) {
    const Vector3 v = camera.WorldToViewportPoint(ball - direction * s);
    if (v.z <= camera.nearClipPlane) continue;
    if (v.y < UIGBController::MinAimViewportY + BandMargin || v.y > UIGBController::MaxAimViewportY - BandMargin) continue;
    if (v.x < BandMargin || v.x > 1 - BandMargin) continue;
    const Vector2 release(v);
    const float toBall = engine::Distance(release, ballViewport);
    if (toBall <= 0) continue;
    const Vector2 press = release + (ballViewport - release) / toBall * dragLength;
    if (!InsideScreen(press)) continue;
    if (!PressReachesHud(hud, Vector2(camera.ViewportToScreenPoint(Vector3(press, 0))))) continue;
    const float score = std::abs(toBall - dragLength);
    if (score < bestScore) {
      bestScore = score;
      best = release;
    }
  }
  if (!best) return std::nullopt;
  const Vector2 release = *best;
  const Vector2 press = release + engine::Normalized(ballViewport - release) * dragLength;
  return Drag{Vector2(camera.ViewportToScreenPoint(Vector3(press, 0))),
              Vector2(camera.ViewportToScreenPoint(Vector3(release, 0)))};
}

bool ShotInputDriver::ReadyForShot() const {
  if (!hud || !hud->IsDraggingEnabled() || !hud->you) return false;
  const BallPhysics* ball = hud->you->BallPhysics.get();
  return ball && !ball->IsMoving() && !ball->IsPhysicsActive();
}

void ShotInputDriver::Begin() {
  const BallPhysics& ball = *hud->you->BallPhysics;
  engine::Camera* camera = engine::Camera::main();
  const std::optional<Shot> shot = planner && camera ? planner(ball) : std::nullopt;
  const std::optional<Drag> planned = shot ? PlanDrag(*camera, *hud, ball.transform().position(), *shot) : std::nullopt;
  if (!planned) {
    // Try again after another pause: the camera may still be settling behind the ball.
    thinkLeft = thinkTime;
    return;
  }
  drag = *planned;
  engine::Input::InjectPointerPosition(drag.press);
  engine::Input::InjectMouseButton(0, true);
  ShotStarted(*shot);
  dragFrame = 0;
  phase = Phase::Dragging;
}

void ShotInputDriver::Update() {
  switch (phase) {
    case Phase::Idle:
      if (ReadyForShot()) {
        thinkLeft = thinkTime;
        phase = Phase::Thinking;
      }
      break;
    case Phase::Thinking:
      if (!ReadyForShot()) {
        phase = Phase::Idle;
        break;
      }
      thinkLeft -= engine::Time::deltaTime();
      if (thinkLeft <= 0) Begin();
      break;
    case Phase::Dragging: {
      ++dragFrame;
      const float t = dragFrames > 0 ? static_cast<float>(dragFrame) / static_cast<float>(dragFrames) : 1.0f;
      engine::Input::InjectPointerPosition(engine::Mathf::Clamp01(t) * (drag.release - drag.press) + drag.press);
      if (dragFrame >= dragFrames) phase = Phase::Holding;
      break;
    }
    case Phase::Holding:
      // The HUD has read the pointer at the release point this frame; let go.
      engine::Input::InjectMouseButton(0, false);
      ++shotsReleased;
      phase = Phase::Idle;
      break;
  }
}

void ShotInputDriver::OnDisable() {
  if (phase == Phase::Dragging || phase == Phase::Holding) engine::Input::InjectMouseButton(0, false);
  phase = Phase::Idle;
}

}  // namespace golf
