#include "test_course.h"

#include "engine/core/layers.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "match/view/ball_sounds.h"

namespace golf::testing {

using engine::GameObject;
using engine::Vector3;

namespace {
GameObject* Piece(const char* name, Vector3 center, Vector3 size, const engine::PhysicMaterialRef& material,
                  bool trigger = false) {
  auto* go = GameObject::Create(name);
  go->transform().SetPosition(center);
  auto* box = go->AddComponent<engine::BoxCollider>(size);
  box->SetSharedMaterial(material);
  box->SetIsTrigger(trigger);
  return go;
}
}  // namespace

TestCourse::TestCourse() {
  Piece("ground", {6, -0.5f, 10}, {30, 1, 40}, ground);
  // Raised a little, so a ball on it does not also touch the ground beneath.
  Piece("ice", {IceLane, 0.0f, 10}, {2, 0.01f, 20}, ice);
  Piece("sand", {SandLane, 0.25f, 10}, {2, 0.5f, 8}, sand, true);
  Piece("snow", {SnowLane, 0.25f, 10}, {2, 0.5f, 8}, snow, true);
  Piece("wall", {6, 0.5f, WallZ + 0.5f}, {30, 1, 1}, walls);
  auto* ramp = Piece("ramp", {-4, 0, 10}, {2, 0.2f, 6}, ground);
  ramp->transform().SetEulerAngles({-15, 0, 0});

  auto* cup = GameObject::Create("cup");
  cup->transform().SetPosition({CupLane, 0, CupZ});
  auto* magnetObject = GameObject::Create("magnet", &cup->transform());
  magnetObject->AddComponent<engine::SphereCollider>(0.3f)->SetIsTrigger(true);
  magnet = magnetObject->AddComponent<BallMagnet>();
  finish = GameObject::Create("finish", &cup->transform());
  finish->AddComponent<engine::SphereCollider>(0.08f)->SetIsTrigger(true);

  auto* b = GameObject::Create("ball");
  b->SetActive(false);
  b->tag = "PlayerBall";
  b->layer = engine::Layers::Ball;
  b->transform().SetPosition(Tee(GroundLane));
  auto* rb = b->AddComponent<engine::Rigidbody>();
  rb->SetIsKinematic(true);
  b->AddComponent<engine::SphereCollider>(BallRadius)->SetSharedMaterial(ground);
  ball = b->AddComponent<BallPhysics>();
  ball->groundPhysicsMaterial = ground;
  ball->wallsPhysicsMaterial = walls;
  ball->icePhysicsMaterial = ice;
  ball->sandPhysicsMaterial = sand;
  ball->snowPhysicsMaterial = snow;
  // The ball's own sounds, as the game's ball hears them.
  b->AddComponent<BallSounds>()->ballPhysics = ball;
  b->SetActive(true);
}

void TestCourse::PlaceBall(const Vector3& at) { ball->SetPosition(at + Vector3(0, 1, 0), true); }

}  // namespace golf::testing
