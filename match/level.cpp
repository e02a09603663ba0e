/*
 * Collects the parts of one hole and turns their touches into events: finish triggers raise
 * Finished, respawn parts raise BallOutOfBounds. Awake subscribes to the lists as they stand, so
 * GatherParts has to fill them first.
 */
#include "match/level.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "match/ball_magnet.h"
#include "match/respawn_collider.h"
#include "match/respawn_trigger.h"
#include "match/trigger_enter_event.h"

namespace golf {

namespace {
template <class T>
std::vector<engine::ObjectPtr<T>> Pointers(const std::vector<T*>& found) {
  return {found.begin(), found.end()};
}
}  // namespace

// Colliders and magnets are gathered afresh on each call, while trigger and respawn lists that
// already have entries are kept.
void Level::GatherParts() {
  colliders = Pointers(GetComponentsInChildren<engine::Collider>(true));
  magnets = Pointers(GetComponentsInChildren<BallMagnet>(true));
  if (finishTriggers.empty()) finishTriggers = Pointers(GetComponentsInChildren<TriggerEnterEvent>(true));
  if (respawnColliders.empty()) respawnColliders = Pointers(GetComponentsInChildren<RespawnCollider>(true));
  if (respawnTriggers.empty()) respawnTriggers = Pointers(GetComponentsInChildren<RespawnTrigger>(true));
}

void Level::Awake() {
  for (auto& trigger : finishTriggers) {
    if (trigger) partSubscriptions.Add(trigger->Triggered.Subscribe([this](TriggerEnterEvent& t) { OnFinished(t); }));
  }
  for (auto& part : respawnColliders) {
    if (part) partSubscriptions.Add(part->Touched.Subscribe([this] { BallOutOfBounds(); }));
  }
  for (auto& part : respawnTriggers) {
    if (part) partSubscriptions.Add(part->Touched.Subscribe([this] { BallOutOfBounds(); }));
  }
}

void Level::OnDestroy() { partSubscriptions.Dispose(); }

// Clears the reached flag before listeners run, so a replayed hole starts as not reached.
void Level::Init(engine::Transform& ballGraphics) {
  ballTarget = &ballGraphics;
  isHoleReached = false;
  Initialized(ballGraphics);
}

void Level::OnFinished(TriggerEnterEvent& trigger) {
  // Set before the event, because listeners ask IsHoleReached. A hole ended by the clock leaves it
  // false.
  isHoleReached = true;
  Finished(*this, trigger);
}

void Level::SetIsVisible(bool visible) {
  isVisible = visible;
  for (auto& c : colliders) {
    if (c) c->SetEnabled(visible);
  }
  for (auto& r : renderers) {
    if (r) r->SetEnabled(visible);
  }
  for (auto& m : magnets) {
    // Magnets are switched off as whole objects, not as single components.
    if (m) m->gameObject().SetActive(visible);
  }
  if (levelVCamSettings) levelVCamSettings->SetActive(visible);
}

engine::Vector3 Level::GetStartPosition(int index) const {
  // An index past the list throws, and so does -1, which the cast turns into a huge value.
  return startPositionPoints.at(static_cast<size_t>(index))->position();
}

}  // namespace golf
