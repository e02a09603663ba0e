#pragma once
// Gathers the points of interest near the ball into a weighted target group and turns the group
// towards their weighted average facing. Reports when the cup's point comes within reach and
// when it leaves, so the ball camera can face the cup.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace engine {
class TargetGroup;
}  // namespace engine

namespace golf {

class CameraPOI;

class CameraPOIAutoGrabber : public engine::Behaviour {
 public:
  // Shared by every grabber of the running game, and kept across holes: only one ball is
  // followed at a time.
  static engine::Event<bool>& FinishPoiCaptured();
  static engine::Event<>& IsInited();
  static bool CapturedFinishPOI();

  // Authored.
  engine::ObjectPtr<engine::TargetGroup> targetGroup;
  float radius = 1;
  // Part of the authored rig; the group takes the average facing as it is, undamped.
  float rotationDamping = 10;

  const std::vector<engine::ObjectPtr<engine::Transform>>& CapturedTargets() const { return capturedTargets; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void TurnGroupToAverageFacing();

  std::vector<engine::ObjectPtr<CameraPOI>> cameraPOIList;
  std::vector<engine::ObjectPtr<engine::Transform>> capturedTargets;
  bool inited = false;
};

}  // namespace golf
