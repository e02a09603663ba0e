/*
 * Moves its object to the weighted mean of its members' positions, and stays registered while
 * enabled so that the brain can update it before the cameras read its transform.
 */
#include "engine/camera/target_group.h"

#include "engine/camera/camera_registry.h"

namespace engine {

void TargetGroup::AddMember(Transform* t, float weight, float radius) {
  if (!t) return;
  if (int i = FindMember(t); i >= 0) {
    Targets[static_cast<size_t>(i)].weight = weight;
    Targets[static_cast<size_t>(i)].radius = radius;
    return;
  }
  Targets.push_back({t, weight, radius});
}

void TargetGroup::RemoveMember(const Transform* t) {
  // Passing null drops the entries whose transform was destroyed, since those read as null too.
  std::erase_if(Targets, [&](const Target& m) { return m.target.get() == t; });
}

int TargetGroup::FindMember(const Transform* t) const {
  // Without this check null would match the entry of a destroyed member.
  if (!t) return -1;
  for (size_t i = 0; i < Targets.size(); ++i) {
    if (Targets[i].target.get() == t) return static_cast<int>(i);
  }
  return -1;
}

bool TargetGroup::IsEmpty() const {
  for (const auto& m : Targets) {
    if (m.target && m.weight > 0.0f) return false;
  }
  return true;
}

void TargetGroup::DoUpdate() {
  Vector3 sum{0};
  float weights = 0.0f;
  // Destroyed members read as null and simply stop counting.
  for (const auto& m : Targets) {
    if (!m.target || m.weight <= 0.0f) continue;
    sum += m.target->position() * m.weight;
    weights += m.weight;
  }
  if (weights <= 0.0f) return;
  // Members at x = 0 and x = 10 with weights 1 and 3 give 30 / 4 = 7.5.
  Vector3 centre = sum / weights;
  // Unchanged groups stay unchanged for whoever watches hasChanged.
  if (centre != transform().position()) transform().SetPosition(centre);
}

void TargetGroup::OnEnable() { CameraRegistry::Current().Add(this); }
void TargetGroup::OnDisable() {
  // The engine may already be gone when this runs, so a missing registry is accepted here.
  if (auto* registry = CameraRegistry::TryCurrent()) registry->Remove(this);
}

}  // namespace engine
