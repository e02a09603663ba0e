#pragma once
// A weighted set of transforms that cameras can follow or look at as one target. The brain
// moves the group's object to the weighted average of its members before the cameras update;
// the group's rotation is left to whoever steers it.
#include <vector>

#include "engine/core/game_object.h"

namespace engine {

class TargetGroup : public Behaviour {
 public:
  struct Target {
    ObjectPtr<Transform> target;
    float weight = 1.0f;
    float radius = 0.0f;
  };
  // Reweight a member in place: Targets[FindMember(t)].weight = w.
  std::vector<Target> Targets;

  // Adding a transform that is already a member updates its weight and radius.
  void AddMember(Transform* t, float weight, float radius);
  void RemoveMember(const Transform* t);
  // The member's index, or -1.
  int FindMember(const Transform* t) const;
  // No live member with a positive weight.
  bool IsEmpty() const;
  // Moves the group to its members' weighted average; stays put while empty.
  void DoUpdate();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
