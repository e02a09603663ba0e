#pragma once
// Turns a hole as authored into the hole's objects: the floors as one mesh per walkable surface,
// walls, sand and snow volumes, out-of-bounds solids and volumes, the six start points, the cup
// (green, pit, magnet and finish volume), the camera rig and its points of interest, all under a
// root that carries the Level. The view draws the pieces through `dress`; tools leave them bare.
#include <functional>
#include <memory>
#include <vector>

#include "content/holes/course_surfaces.h"
#include "content/holes/hole_definition.h"
#include "engine/core/prefab.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace golf {

class Level;

// The objects of one built hole, for whoever dresses it.
struct HoleParts {
  std::shared_ptr<const HoleDefinition> definition;
  engine::GameObject* root = nullptr;
  Level* level = nullptr;
  // One object per authored piece, in the file's order; walkable pieces have no collider of their
  // own (their surface's mesh has), but they are still drawn one by one.
  std::vector<engine::GameObject*> pieces;
  engine::GameObject* cup = nullptr;
  engine::GameObject* cameraRig = nullptr;
  engine::GameObject* finishPoint = nullptr;  // the cup's point the finish camera circles
  std::vector<engine::GameObject*> pointsOfInterest;  // the cup's own point first
};

using HoleDresser = std::function<void(const HoleParts&)>;

class HoleBuilder {
 public:
  // Names of the objects the rest of the game finds by name.
  static constexpr const char* StartPointsName = "StartPositions";
  static constexpr const char* CupName = "Cup";
  static constexpr const char* CameraRigName = "CameraRig";
  // The finish volume sits this high over the pit's floor: a ball resting there overlaps it.
  static constexpr float FinishVolumeHeight = 0.12f;
  // The magnet's centre lies this far under the lip, so it catches the ball over the hole.
  static constexpr float MagnetDepth = 0.05f;

  // Builds the hole inactive, wires its Level, dresses it and then activates it.
  static engine::GameObject* Build(std::shared_ptr<const HoleDefinition> hole, const CourseSurfaces& surfaces,
                                   engine::Transform* parent, const HoleDresser& dress = {});
  static engine::PrefabRef MakePrefab(std::shared_ptr<const HoleDefinition> hole, const CourseSurfaces& surfaces,
                                      HoleDresser dress = {});
};

}  // namespace golf
