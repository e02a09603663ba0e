/*
 * Puts the match HUD on a test screen and registers a scene that joins it to a ball camera and an
 * input driver. MatchHudLayout builds the HUD, while the camera and driver are made here and
 * receive its controller. The camera moves only between shots, once a player with a resting ball
 * is present.
 */
#include "test_match_view.h"

#include <string>

#include "engine/core/scene_manager.h"
#include "engine/render/screen.h"
#include "match/ball_physics.h"
#include "match/player.h"

namespace golf::testing {

using engine::GameObject;
using engine::Vector3;

MatchHudLayout ScreenHud(Player* you) {
  // Set before the layout is built, so the HUD is created for this screen size.
  engine::Screen::SetResolution(1280, 720);
  return MatchHudLayout::Build({}, you);
}

namespace {
// Behind, above and ahead of the ball, along the direction of play.
constexpr float CameraBack = 3.2f, CameraUp = 1.6f, LookAhead = 2.5f;

void StandBehind(engine::Transform& camera, const Vector3& ball, const Vector3& forward) {
  camera.SetPosition(ball + Vector3(0, CameraUp, 0) - forward * CameraBack);
  camera.LookAt(ball + forward * LookAhead);
}
}  // namespace

engine::Camera* MakeBallCamera(const Vector3& ball) {
  auto* go = GameObject::Create("Main Camera");
  go->tag = "MainCamera";
  StandBehind(go->transform(), ball, engine::Vectors::forward);
  auto* camera = go->AddComponent<engine::Camera>();
  camera->fieldOfView = 55;
  return camera;
}

void FollowBallCamera::LateUpdate() {
  if (!hud || !hud->you || !target || hud->NowDragging()) return;
  const BallPhysics* ball = hud->you->BallPhysics.get();
  // A rolling ball is not followed; the camera moves up once the ball rests.
  if (!ball || ball->IsMoving() || ball->IsPhysicsActive()) return;
  const Vector3 at = ball->transform().position();
  Vector3 forward = target() - at;
  forward.y = 0;
  if (engine::Magnitude(forward) <= 0) return;
  StandBehind(transform(), at, engine::Normalized(forward));
}

void TestMatchView::BuildWith(const std::string& sceneName, std::function<Vector3()> cup) {
  engine::SceneManager::RegisterScene(sceneName, [this, cup] {
    camera = MakeBallCamera(Vector3(0));
    auto* follow = camera->gameObject().AddComponent<FollowBallCamera>();
    // Built without a player, so the follow camera idles until hud->you is assigned. A reload
    // overwrites the previous layout.
    hud = ScreenHud(nullptr);
    follow->hud = hud->hud;
    follow->target = cup;
    driver = GameObject::Create("Input driver")->AddComponent<ShotInputDriver>();
    driver->hud = hud->hud;
    driver->planner = [cup](const BallPhysics& ball) { return ShotInputDriver::AimAt(cup())(ball); };
  });
}

}  // namespace golf::testing
