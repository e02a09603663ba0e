/*
 * Keeps plain pointers to the enabled cameras and groups of the current engine, so whatever adds
 * itself must remove itself before it is destroyed.
 */
#include "engine/camera/camera_registry.h"

#include <algorithm>

namespace engine {

CameraRegistry& CameraRegistry::Current() { return Engine::Current().Service<CameraRegistry>(); }
CameraRegistry* CameraRegistry::TryCurrent() {
  auto* e = Engine::TryCurrent();
  return e ? e->FindService<CameraRegistry>() : nullptr;
}

uint64_t CameraRegistry::Add(VirtualCamera* vcam) {
  // Adding twice keeps a single entry but still hands out a fresh, larger number.
  if (std::find(cameras_.begin(), cameras_.end(), vcam) == cameras_.end()) cameras_.push_back(vcam);
  return nextActivation_++;
}
void CameraRegistry::Remove(VirtualCamera* vcam) { std::erase(cameras_, vcam); }

void CameraRegistry::Add(TargetGroup* group) {
  if (std::find(groups_.begin(), groups_.end(), group) == groups_.end()) groups_.push_back(group);
}
void CameraRegistry::Remove(TargetGroup* group) { std::erase(groups_, group); }

}  // namespace engine
