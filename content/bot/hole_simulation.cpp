/*
 * Builds a hole and a ball in their own world and steps it frame by frame until a shot has ended.
 * The level's events set the holed and out flags; Play clears both, hits the ball and watches them
 * together with the ball's own stop event. After an out the ball is back at its start, otherwise
 * it stays where it ended until the caller moves it.
 */
#include "content/bot/hole_simulation.h"

#include "content/holes/course_surfaces.h"
#include "content/holes/hole_builder.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "match/ball_magnet.h"
#include "match/ball_physics.h"
#include "match/ball_record_writer.h"
#include "match/level.h"

namespace golf {

using engine::Vector3;

namespace {
// Below this the ball has left the course whatever the hole's volumes say.
constexpr float LostBelow = -20;
}  // namespace

HoleSimulation::HoleSimulation(std::shared_ptr<const HoleDefinition> definition) : hole(std::move(definition)) {
  const CourseSurfaces& surfaces = CourseSurfaces::Shared();
  level = HoleBuilder::Build(hole, surfaces, nullptr)->GetComponent<Level>();
  level->SetIsVisible(true);
  // Both handlers write through this, so the simulation has to stay at one address while its level
  // can raise events.
  level->Finished.Subscribe([this](Level&, TriggerEnterEvent&) { holed = true; });
  level->BallOutOfBounds.Subscribe([this] { out = true; });

  auto* b = engine::GameObject::Create("Ball");
  // Inactive until gravity, materials and the writer are set, so that the ball does not go live
  // half configured.
  b->SetActive(false);
  b->tag = "PlayerBall";
  b->layer = engine::Layers::Ball;
  b->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
  b->AddComponent<engine::SphereCollider>(BallRadius)->SetSharedMaterial(surfaces.ground);
  ball = b->AddComponent<BallPhysics>();
  ball->gravity = Gravity;
  ball->groundPhysicsMaterial = surfaces.ground;
  ball->wallsPhysicsMaterial = surfaces.walls;
  ball->icePhysicsMaterial = surfaces.ice;
  ball->sandPhysicsMaterial = surfaces.sand;
  ball->snowPhysicsMaterial = surfaces.snow;
  writer = b->AddComponent<BallRecordWriter>();
  writer->SetEnabled(false);
  b->SetActive(true);
  writer->Init(ball->Rigidbody());
  writer->SetLevelName(hole->name);
  runner.Frame();
}

HoleSimulation::~HoleSimulation() = default;

void HoleSimulation::PlaceBall(const Vector3& at) {
  ball->SetPosition(at + Vector3(0, BallRadius, 0), true);
  runner.Frame();
}

Vector3 HoleSimulation::BallPosition() const { return ball->transform().position(); }

ShotOutcome HoleSimulation::Play(const Shot& shot) {
  const Vector3 start = BallPosition();
  holed = out = false;
  bool stopped = false;
  auto subscription = ball->BallStopped.Subscribe([&](Vector3) { stopped = true; });
  ball->HitBall(shot.direction, shot.tension);
  ShotOutcome outcome;
  while (!stopped && !holed && !out) {
    runner.Frame();
    ++outcome.frames;
    // The frame limit is 1200, or 20 seconds at 60 frames a second. It guarantees that the loop
    // ends even if no event ever comes.
    if (outcome.frames >= MaxShotFrames || BallPosition().y < LostBelow) out = true;
  }
  // The handler refers to the local variable stopped, so it must be gone before this call returns.
  subscription.Dispose();
  outcome.holed = holed;
  // Holing wins if both flags are set in the same frame: a ball that drops on frame 1200 counts as
  // holed, not out.
  outcome.out = out && !holed;
  if (outcome.out) {
    ball->SetIsPhysicsActive(false);
    ball->SetPosition(start, false);
  }
  // Read after the ball has been put back, so for a shot that went out this is the point it was
  // played from.
  outcome.rest = BallPosition();
  return outcome;
}

void HoleSimulation::Idle(int frames) { runner.Frames(frames); }

void HoleSimulation::LetTheCupSettle() {
  // Waits until no magnet is off; missing ones are skipped, and a level without magnets passes at
  // once. The limit is the magnets' own delay plus one second, in frames: a delay of 2 would give
  // 180.
  runner.RunUntil(
      [this] {
        for (auto& magnet : level->magnets) {
          if (magnet && !magnet->MagnetEnabled()) return false;
        }
        return true;
      },
      static_cast<int>(60 * (BallMagnet::ReenableDelay + 1)));
}

}  // namespace golf
