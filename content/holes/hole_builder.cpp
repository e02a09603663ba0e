/*
 * Assembles a hole's objects from its definition. One HoleParts passes through the steps, each
 * adding what it made, until the dresser receives the whole. Build sorts the pieces by surface:
 * ground and ice triangles collect into shared meshes, while walls, out-of-bounds solids, sand and
 * snow get colliders on their own objects. The cup also adds its triangles to the ground, so
 * BuildCup must run before that mesh becomes a collider. MakePrefab wraps Build in a callback that
 * can build the same definition again for another parent.
 */
#include "content/holes/hole_builder.h"

#include "content/holes/piece_geometry.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/sphere_collider.h"
#include "match/ball_magnet.h"
#include "match/level.h"
#include "match/respawn_collider.h"
#include "match/respawn_trigger.h"
#include "match/trigger_enter_event.h"

namespace golf {

using engine::GameObject;
using engine::Vector3;

namespace {

// The position is local to the parent, so a child of the cup is placed relative to the centre of
// the hole.
GameObject* Child(const std::string& name, GameObject* parent, Vector3 position = Vector3(0)) {
  auto* go = GameObject::Create(name, &parent->transform());
  go->transform().SetLocalPosition(position);
  return go;
}

void AddMesh(GameObject* go, const TriangleMesh& mesh, const engine::PhysicMaterialRef& material) {
  go->AddComponent<engine::MeshCollider>(mesh.vertices, mesh.triangles)->SetSharedMaterial(material);
}

// A solid piece with its own collider: a box keeps its exact shape, the rest are meshes.
engine::Collider* AddSolid(GameObject* go, const HolePiece& piece, const engine::PhysicMaterialRef& material) {
  // A box is placed by moving and turning its object, since the collider itself takes nothing but
  // a size.
  if (piece.shape == PieceShape::Box) {
    go->transform().SetLocalPosition(piece.position);
    go->transform().SetLocalRotation(engine::Quaternions::Euler(piece.rotation));
    auto* box = go->AddComponent<engine::BoxCollider>(piece.size);
    box->SetSharedMaterial(material);
    return box;
  }
  // Here the object stays at the root's origin, so the triangles must already include the piece's
  // position and rotation. Setting the transform as for a box would apply them twice.
  const TriangleMesh mesh = PieceTriangles(piece, PieceFaces::All);
  auto* collider = go->AddComponent<engine::MeshCollider>(mesh.vertices, mesh.triangles);
  collider->SetSharedMaterial(material);
  return collider;
}

// Sand and snow are volumes over a floor: the ball slows while it overlaps them.
void AddSurfaceVolume(GameObject* go, const HolePiece& piece, const engine::PhysicMaterialRef& material) {
  go->transform().SetLocalPosition(piece.position);
  go->transform().SetLocalRotation(engine::Quaternions::Euler(piece.rotation));
  auto* box = go->AddComponent<engine::BoxCollider>(piece.size);
  box->SetSharedMaterial(material);
  // As a trigger the box only reports the overlap and does not hold the ball up.
  box->SetIsTrigger(true);
}

void BuildCup(HoleParts& parts, const HoleDefinition& hole, const CourseSurfaces& surfaces, TriangleMesh& ground) {
  const HoleCup& cup = hole.cup;
  ground.Append(CupTriangles(cup));
  parts.cup = Child(HoleBuilder::CupName, parts.root, cup.position);

  // Heights count down from the green's level: with the default dip of 0.05 and MagnetDepth of
  // 0.05 the magnet's centre lies at -0.1. The trigger radius sets where the magnet notices the
  // ball and is separate from the radius given to BallMagnet.
  auto* magnetObject = Child("Magnet", parts.cup, {0, -cup.dip - HoleBuilder::MagnetDepth, 0});
  magnetObject->AddComponent<engine::SphereCollider>(cup.magnetTriggerRadius)->SetIsTrigger(true);
  magnetObject->AddComponent<BallMagnet>()->radius = cup.magnetRadius;

  // With the default dip of 0.05 and depth of 0.3 the pit's floor is at -0.35. The volume is 0.12
  // high and centred half of that above the floor, at -0.29, so it reaches from -0.35 to -0.23.
  const float floor = -cup.dip - cup.depth;
  auto* finish = Child("Finish", parts.cup, {0, floor + HoleBuilder::FinishVolumeHeight / 2, 0});
  // A square fits in a circle while its side is below about 1.414 times the radius. For a radius
  // of 0.25 the side is 0.35 and the corners lie about 0.247 from the centre, just inside the
  // wall. A larger factor would push them through it.
  const float side = cup.holeRadius * 1.4f;  // inside the round pit, clear of its wall
  auto* volume = finish->AddComponent<engine::BoxCollider>(Vector3(side, HoleBuilder::FinishVolumeHeight, side));
  volume->SetIsTrigger(true);
  volume->SetSharedMaterial(surfaces.ground);
  parts.level->finishTriggers.push_back(finish->AddComponent<TriggerEnterEvent>());
}

void BuildCameraRig(HoleParts& parts, const HoleDefinition& hole) {
  parts.cameraRig = Child(HoleBuilder::CameraRigName, parts.root);
  parts.cameraRig->transform().SetLocalRotation(engine::Quaternions::Euler(0, hole.camera.heading, 0));
  // Calling front() on an empty list is undefined, so a hole without start positions puts the
  // pivot at the rig's origin.
  Child("BallPivot", parts.cameraRig, hole.startPositions.empty() ? Vector3(0) : hole.startPositions.front());
  parts.finishPoint = Child("FinishPoi", parts.cameraRig, hole.cup.position);
  Child("FinishView", parts.finishPoint, hole.camera.finishView);
  Child("PoiGrabber", parts.cameraRig);
  auto* points = Child("PointsOfInterest", parts.root);
  parts.pointsOfInterest.push_back(Child("CupPoi", points, hole.cup.position));
  for (const CameraPointOfInterest& poi : hole.camera.pointsOfInterest) {
    // Only the position goes into the object. A dresser that needs radius or weight finds them in
    // the definition, one index lower, because the cup's point comes first: entry 0 there is
    // pointsOfInterest[1] here.
    parts.pointsOfInterest.push_back(Child("Poi", points, poi.position));
  }
  parts.level->levelVCamSettings = parts.cameraRig;
}

}  // namespace

GameObject* HoleBuilder::Build(std::shared_ptr<const HoleDefinition> definition, const CourseSurfaces& surfaces,
                               engine::Transform* parent, const HoleDresser& dress) {
  const HoleDefinition& hole = *definition;
  HoleParts parts;
  parts.definition = definition;
  parts.root = GameObject::Create(hole.name, parent);
  // Everything below is attached under an inactive root, so no part of the hole is active before
  // the Level is wired and the dresser has run.
  parts.root->SetActive(false);
  parts.level = parts.root->AddComponent<Level>();
  parts.level->levelName = hole.name;
  parts.level->levelTime = hole.levelTime;

  TriangleMesh ground, ice;
  for (const HolePiece& piece : hole.pieces) {
    // Every piece gets an object, even ground, ice and scenery that receive no collider here, so
    // parts.pieces[i] stays in step with hole.pieces[i].
    auto* go = Child(piece.name, parts.root);
    parts.pieces.push_back(go);
    switch (piece.surface) {
      case HoleSurface::Ground:
        ground.Append(PieceTriangles(piece, PieceFaces::Top));
        break;
      case HoleSurface::Ice:
        ice.Append(PieceTriangles(piece, PieceFaces::Top));
        break;
      case HoleSurface::Walls:
        AddSolid(go, piece, surfaces.walls);
        break;
      case HoleSurface::Sand:
        AddSurfaceVolume(go, piece, surfaces.sand);
        break;
      case HoleSurface::Snow:
        AddSurfaceVolume(go, piece, surfaces.snow);
        break;
      case HoleSurface::Out:
        // The solid shares the ground's material; the RespawnCollider added next is what sets it
        // apart from a floor.
        AddSolid(go, piece, surfaces.ground);
        parts.level->respawnColliders.push_back(go->AddComponent<RespawnCollider>());
        break;
      case HoleSurface::Scenery:
        break;
    }
  }
  BuildCup(parts, hole, surfaces, ground);
  AddMesh(Child("GroundSurface", parts.root), ground, surfaces.ground);
  // Many holes can do without ice, so an empty mesh gets no object. The ground needs no such test,
  // since the cup has already been appended to it.
  if (!ice.empty()) AddMesh(Child("IceSurface", parts.root), ice, surfaces.ice);

  for (const HoleVolume& v : hole.outOfBounds) {
    auto* go = Child("OutOfBounds", parts.root, v.position);
    go->AddComponent<engine::BoxCollider>(v.size)->SetIsTrigger(true);
    parts.level->respawnTriggers.push_back(go->AddComponent<RespawnTrigger>());
  }

  auto* starts = Child(StartPointsName, parts.root);
  for (size_t i = 0; i < hole.startPositions.size(); ++i) {
    parts.level->startPositionPoints.push_back(
        &Child("Start" + std::to_string(i), starts, hole.startPositions[i])->transform());
  }
  BuildCameraRig(parts, hole);

  // This call must follow the steps above, which fill the Level's triggers, colliders, start
  // points and camera rig. An empty dresser is skipped, leaving the hole bare.
  parts.level->GatherParts();
  if (dress) dress(parts);
  parts.root->SetActive(true);
  return parts.root;
}

engine::PrefabRef HoleBuilder::MakePrefab(std::shared_ptr<const HoleDefinition> hole, const CourseSurfaces& surfaces,
                                          HoleDresser dress) {
  // The name is copied out first, because the next statement moves the hole into the callback.
  const std::string name = hole->name;
  // The callback holds its own copies of the surfaces and the dresser, so a template may outlive
  // the arguments it was made from. The materials inside are shared references, so every hole
  // built still touches the very same ones.
  return engine::MakePrefab(name, [hole = std::move(hole), surfaces, dress = std::move(dress)](engine::Transform* parent) {
    return Build(hole, surfaces, parent, dress);
  });
}

}  // namespace golf
