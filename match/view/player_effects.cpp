/*
 * Listens to one player and its ball while enabled and answers events with particles, a sound or
 * both. The particle systems are moved to the event's point and played again, not created anew.
 */
#include "match/view/player_effects.h"

#include "engine/audio/audio_controller.h"
#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"
#include "match/ball_physics.h"
#include "match/player.h"

namespace golf {

using engine::Vector3;

void PlayerEffects::OnEnable() {
  // The player and its ball must be set before enabling, as they are looked up only here.
  if (!player) return;
  subscriptions.Add(player->HoleReached.Subscribe([] { engine::AudioController::Play("Hole"); }));
  subscriptions.Add(player->FinishedInCup.Subscribe([this](Vector3 at) {
    if (!finishParticles) return;
    finishParticles->transform().SetPosition(at);
    finishParticles->Play();
  }));
  if (BallPhysics* ball = player->BallPhysics.get()) {
    subscriptions.Add(ball->BallWallBounced.Subscribe([this](Vector3 pos, Vector3 normal) {
      PlayBounce(pos, normal);
      engine::AudioController::Play("Impact_Wall", pos);
    }));
    subscriptions.Add(ball->BallGroundBounced.Subscribe([this](Vector3 pos, Vector3 normal) {
      PlayBounce(pos, normal);
      engine::AudioController::Play("Impact_Floor", pos);
    }));
  }
}

void PlayerEffects::OnDisable() { subscriptions.Clear(); }

void PlayerEffects::PlayBounce(const Vector3& pos, const Vector3& normal) {
  if (!bounceParticles) return;
  // Normalizing keeps the lift at 0.05 whatever length the normal has.
  bounceParticles->transform().SetPosition(pos + engine::Normalized(normal) * BounceParticlesLift);
  // Turns the effect's forward axis along the normal, so it points away from the surface.
  bounceParticles->transform().SetRotation(engine::Quaternions::LookRotation(normal));
  bounceParticles->Play();
}

}  // namespace golf
