#pragma once
// One hole of a course: its start positions, its cup (finish volumes), and the parts that only
// the current hole may show to physics and the renderer. The parts are gathered when the hole is
// built (inactive ones included), so switching holes never searches the scene.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/disposable.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace golf {

class BallMagnet;
class RespawnCollider;
class RespawnTrigger;
class TriggerEnterEvent;

class Level : public engine::Behaviour {
 public:
  static constexpr float DefaultLevelTime = 30;

  // Authored.
  std::string levelName;  // the key of the hole's replays
  float levelTime = DefaultLevelTime;  // Classic time limit, seconds
  // The hole's camera rig (its camera components belong to the view).
  engine::ObjectPtr<engine::GameObject> levelVCamSettings;
  std::vector<engine::ObjectPtr<engine::Transform>> startPositionPoints;
  std::vector<engine::ObjectPtr<TriggerEnterEvent>> finishTriggers;
  // Gathered by GatherParts, or by the builder for kinds the simulation does not know
  // (renderers are view components: any component that should be switched with the hole).
  std::vector<engine::ObjectPtr<engine::Collider>> colliders;
  std::vector<engine::ObjectPtr<engine::Component>> renderers;
  std::vector<engine::ObjectPtr<BallMagnet>> magnets;
  std::vector<engine::ObjectPtr<RespawnCollider>> respawnColliders;
  std::vector<engine::ObjectPtr<RespawnTrigger>> respawnTriggers;

  // The ball entered a finish volume.
  engine::Event<Level&, TriggerEnterEvent&> Finished;
  // The ball touched one of the hole's out-of-bounds solids or volumes.
  engine::Event<> BallOutOfBounds;
  // Init ran: the camera rig follows the player's visible ball from here.
  engine::Event<engine::Transform&> Initialized;

  // Collects colliders, magnets, finish volumes and out-of-bounds parts from every child,
  // inactive ones included. Finish volumes and out-of-bounds parts already set are kept.
  void GatherParts();

  void Init(engine::Transform& ballGraphics);
  void OnFinished(TriggerEnterEvent& trigger);

  bool IsVisible() const { return isVisible; }
  void SetIsVisible(bool visible);
  bool IsHoleReached() const { return isHoleReached; }

  engine::Vector3 GetStartPosition(int index) const;
  int StartPositionCount() const { return static_cast<int>(startPositionPoints.size()); }
  float LevelTime() const { return levelTime; }
  const std::string& LevelName() const { return levelName; }
  engine::GameObject* LevelVCamSettings() const { return levelVCamSettings.get(); }
  // The player's visible ball given to Init; null before.
  engine::Transform* BallTarget() const { return ballTarget.get(); }

  void Awake() override;
  void OnDestroy() override;

 private:
  bool isHoleReached = false;
  bool isVisible = false;
  engine::ObjectPtr<engine::Transform> ballTarget;
  engine::CompositeDisposable partSubscriptions;
};

}  // namespace golf
