/*
 * Each update measures how far this object is from every known point of interest, adds those
 * within reach to the target group with a weight that grows as they near, and removes them once
 * they are out of reach. The group is then turned towards its members' facings. The events and the
 * cup's flag live in one state per running engine, so listeners need no grabber instance, and the
 * flag keeps the cup's events to changes only.
 */
#include "match/view/camera_poi_auto_grabber.h"

#include <algorithm>

#include "engine/camera/target_group.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "match/view/camera_poi.h"

namespace golf {
namespace {

// Per running engine, so two games (or two tests) never share it.
struct SharedPoiState : engine::EngineService {
  engine::Event<bool> finishPoiCaptured;
  engine::Event<> isInited;
  bool capturedFinishPOI = false;
};

SharedPoiState& Shared() { return engine::Engine::Current().Service<SharedPoiState>(); }

}  // namespace

engine::Event<bool>& CameraPOIAutoGrabber::FinishPoiCaptured() { return Shared().finishPoiCaptured; }
engine::Event<>& CameraPOIAutoGrabber::IsInited() { return Shared().isInited; }
bool CameraPOIAutoGrabber::CapturedFinishPOI() { return Shared().capturedFinishPOI; }

void CameraPOIAutoGrabber::OnEnable() {
  // The points are gathered once per enable, so one created later stays unseen until the next
  // enable.
  cameraPOIList.clear();
  for (CameraPOI* poi : engine::FindObjectsOfType<CameraPOI>()) cameraPOIList.emplace_back(poi);
}

void CameraPOIAutoGrabber::OnDisable() { inited = false; }

void CameraPOIAutoGrabber::Update() {
  engine::TargetGroup* group = targetGroup.get();
  if (!group) return;
  SharedPoiState& shared = Shared();
  const size_t capturedBefore = capturedTargets.size();
  const engine::Vector3 here = transform().position();
  for (const auto& entry : cameraPOIList) {
    CameraPOI* poi = entry.get();
    if (!poi) continue;
    engine::Transform& target = poi->CachedTransform();
    const float sqrDistance = engine::SqrMagnitude(target.position() - here);
    // With both radii 1, reach is 2; at distance 1 the closeness is (1 - 4) / (0 - 4) = 0.75, then
    // scaled by the point's weight.
    const float reach = radius + poi->Radius();
    auto captured = std::find(capturedTargets.begin(), capturedTargets.end(), &target);
    if (sqrDistance < reach * reach) {
      // Full weight on top of the point, none at the edge of reach.
      const float closeness = engine::Mathf::InverseLerp(reach * reach, 0.0f, sqrDistance);
      if (captured == capturedTargets.end()) {
        group->AddMember(&target, closeness * poi->Weight(), poi->Radius());
        capturedTargets.emplace_back(&target);
      }
      // The first point found in reach after an enable only raises IsInited; its cup event and
      // weight refresh wait for the next frame.
      if (!inited && !group->Targets.empty()) {
        inited = true;
        shared.isInited();
      } else {
        if (poi->FinishPOI() && !shared.capturedFinishPOI) {
          shared.capturedFinishPOI = true;
          shared.finishPoiCaptured(true);
        }
        if (int member = group->FindMember(&target); member >= 0) {
          group->Targets[static_cast<size_t>(member)].weight = closeness * poi->Weight();
        }
      }
    } else if (captured != capturedTargets.end()) {
      group->RemoveMember(&target);
      capturedTargets.erase(captured);
      if (poi->FinishPOI() && shared.capturedFinishPOI) {
        shared.capturedFinishPOI = false;
        shared.finishPoiCaptured(false);
      }
    }
  }
  // Tests the count from before the loop, so the first turn comes a frame after the first capture.
  if (capturedBefore > 0) TurnGroupToAverageFacing();
}

void CameraPOIAutoGrabber::TurnGroupToAverageFacing() {
  engine::TargetGroup& group = *targetGroup;
  float weights = 0.0f;
  for (const auto& member : group.Targets) {
    if (member.target) weights += member.weight;
  }
  if (weights <= 0.0f) return;
  engine::Quaternion rotation = group.transform().rotation();
  for (const auto& member : group.Targets) {
    if (!member.target) continue;
    // Each member pulls on the result of those before it; a lone member has share 1, so the group
    // takes its facing.
    rotation = engine::Quaternions::Lerp(rotation, member.target->rotation(), member.weight / weights);
  }
  group.transform().SetRotation(glm::normalize(rotation));
}

}  // namespace golf
