#pragma once
// A participant's particles and sounds: puffs and impact sounds where its ball bounces, the cup
// effect where the player's ball drops, and the cup sound when an opponent's replay holes out.
#include "engine/core/component.h"
#include "engine/core/disposable.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class ParticleSystem;
}

namespace golf {

class Player;

class PlayerEffects : public engine::Behaviour {
 public:
  // Lifts the bounce puff off the surface so it is not cut by it.
  static constexpr float BounceParticlesLift = 0.05f;

  // Authored.
  engine::ObjectPtr<golf::Player> player;
  engine::ObjectPtr<engine::ParticleSystem> bounceParticles;
  engine::ObjectPtr<engine::ParticleSystem> finishParticles;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void PlayBounce(const engine::Vector3& pos, const engine::Vector3& normal);

  engine::CompositeDisposable subscriptions;
};

}  // namespace golf
