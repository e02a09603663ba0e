#pragma once
// The virtual cameras and target groups that are switched on in one engine, so the brain can
// find them without searching the scene every frame.
#include <cstdint>
#include <vector>

#include "engine/core/engine.h"

namespace engine {

class VirtualCamera;
class TargetGroup;

class CameraRegistry : public EngineService {
 public:
  static CameraRegistry& Current();
  static CameraRegistry* TryCurrent();

  // Returns the activation number: later activations get larger numbers.
  uint64_t Add(VirtualCamera* vcam);
  void Remove(VirtualCamera* vcam);
  void Add(TargetGroup* group);
  void Remove(TargetGroup* group);

  const std::vector<VirtualCamera*>& cameras() const { return cameras_; }
  const std::vector<TargetGroup*>& groups() const { return groups_; }

 private:
  std::vector<VirtualCamera*> cameras_;
  std::vector<TargetGroup*> groups_;
  uint64_t nextActivation_ = 1;
};

}  // namespace engine
