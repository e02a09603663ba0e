#pragma once
// The ball the player sees: follows the physical (or replayed) ball, rolls with it, and carries
// the trail and the skin.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class TrailRenderer;
}

namespace golf {

class BallPhysics;
class BallSkinUpdater;

class BallGraphics : public engine::Behaviour {
 public:
  // Authored.
  std::vector<engine::Color> trailColors;
  float maxRotationSpeed = 2160;  // degrees per second
  engine::ObjectPtr<BallPhysics> ballPhysics;
  engine::ObjectPtr<engine::TrailRenderer> trail;
  engine::ObjectPtr<BallSkinUpdater> ballSkinUpdater;

  engine::Transform& CachedTransform() const { return transform(); }
  bool SyncSkinWithProfile() const;
  void SetSyncSkinWithProfile(bool sync);
  void RandomizeSkinAndTrail();
  void ResetEffects();
  float AngleSpeed() const { return angleSpeed; }

  void Update() override;

 private:
  float angleSpeed = 0;  // degrees per second, smoothed
};

}  // namespace golf
