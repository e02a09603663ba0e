#pragma once
// The ball the player sees: follows the physical (or replayed) ball, rolls with it, and carries
// the trail and the skin. Listens to its participant for resets and skin changes.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/disposable.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class TrailRenderer;
}

namespace golf {

class BallPhysics;
class BallSkinUpdater;
class Player;
class Profile;

class BallGraphics : public engine::Behaviour {
 public:
  // Authored.
  std::vector<engine::Color> trailColors;
  float maxRotationSpeed = 2160;  // degrees per second
  engine::ObjectPtr<BallPhysics> ballPhysics;
  engine::ObjectPtr<engine::TrailRenderer> trail;
  engine::ObjectPtr<BallSkinUpdater> ballSkinUpdater;
  // The participant this ball belongs to.
  engine::ObjectPtr<golf::Player> player;

  engine::Transform& CachedTransform() const { return transform(); }
  bool SyncSkinWithProfile() const;
  // Follows the profile's chosen ball while given one; null stops following.
  void SyncSkinWith(Profile* profile);
  void RandomizeSkinAndTrail();
  void ResetEffects();
  float AngleSpeed() const { return angleSpeed; }

  // The ball is hidden and shown with its participant, so it listens for its whole life.
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  float angleSpeed = 0;  // degrees per second, smoothed
  engine::CompositeDisposable playerSubscriptions;
};

}  // namespace golf
