/*
 * Builds the scenery that match tests play on, in two forms. TestCourse creates its pieces and
 * ball at once and keeps pointers to the parts that tests watch. TestEnvironment instead stores
 * prefabs, and a hole is built by BuildHole when its prefab is instantiated. The holes and the
 * made-up replays take their places from the same CupOf and StartOf, so a record begins at a start
 * point of its hole and ends at its finish volume.
 */
#include "test_course.h"

#include <cmath>
#include <string>

#include "engine/core/layers.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "match/level.h"
#include "match/respawn_trigger.h"
#include "match/trigger_enter_event.h"
#include "match/view/ball_sounds.h"

namespace golf::testing {

using engine::GameObject;
using engine::Vector3;

namespace {
// The size goes to the collider and not to the transform's scale. A piece made as a trigger
// reports overlaps but does not stop the ball.
GameObject* Piece(const char* name, Vector3 center, Vector3 size, const engine::PhysicMaterialRef& material,
                  bool trigger = false) {
  auto* go = GameObject::Create(name);
  go->transform().SetPosition(center);
  auto* box = go->AddComponent<engine::BoxCollider>(size);
  box->SetSharedMaterial(material);
  box->SetIsTrigger(trigger);
  return go;
}
}  // namespace

TestCourse::TestCourse() {
  // Covers x from -9 to 21 and z from -10 to 30, with its top at y = 0, the height from which the
  // other pieces and the tee are measured.
  Piece("ground", {6, -0.5f, 10}, {30, 1, 40}, ground);
  // Raised a little, so a ball on it does not also touch the ground beneath.
  Piece("ice", {IceLane, 0.0f, 10}, {2, 0.01f, 20}, ice);
  // Sand and snow are trigger volumes standing on the ground from z = 6 to 14, so the ball rolls
  // through them on the ground's surface and starts outside them at the tee.
  Piece("sand", {SandLane, 0.25f, 10}, {2, 0.5f, 8}, sand, true);
  Piece("snow", {SnowLane, 0.25f, 10}, {2, 0.5f, 8}, snow, true);
  // Half the wall's depth is added so that its near face, not its centre, lies at WallZ.
  Piece("wall", {6, 0.5f, WallZ + 0.5f}, {30, 1, 1}, walls);
  auto* ramp = Piece("ramp", {-4, 0, 10}, {2, 0.2f, 6}, ground);
  ramp->transform().SetEulerAngles({-15, 0, 0});

  auto* cup = GameObject::Create("cup");
  // The ground has no opening here: the cup is only its two trigger spheres, the wide one for the
  // magnet and the small one for the finish.
  cup->transform().SetPosition({CupLane, 0, CupZ});
  auto* magnetObject = GameObject::Create("magnet", &cup->transform());
  magnetObject->AddComponent<engine::SphereCollider>(0.3f)->SetIsTrigger(true);
  magnet = magnetObject->AddComponent<BallMagnet>();
  finish = GameObject::Create("finish", &cup->transform());
  finish->AddComponent<engine::SphereCollider>(0.08f)->SetIsTrigger(true);

  auto* b = GameObject::Create("ball");
  // Stays inactive until its materials and sounds are assigned, so its components wake with their
  // references in place.
  b->SetActive(false);
  b->tag = "PlayerBall";
  b->layer = engine::Layers::Ball;
  b->transform().SetPosition(Tee(GroundLane));
  auto* rb = b->AddComponent<engine::Rigidbody>();
  // Gravity and forces do not move a kinematic body, so the ball rests at the tee until this is
  // changed.
  rb->SetIsKinematic(true);
  b->AddComponent<engine::SphereCollider>(BallRadius)->SetSharedMaterial(ground);
  ball = b->AddComponent<BallPhysics>();
  // These have to be the same pointers as on the pieces above, since surfaces are shared by
  // identity; an equal copy would be a different surface.
  ball->groundPhysicsMaterial = ground;
  ball->wallsPhysicsMaterial = walls;
  ball->icePhysicsMaterial = ice;
  ball->sandPhysicsMaterial = sand;
  ball->snowPhysicsMaterial = snow;
  // The ball's own sounds, as the game's ball hears them.
  b->AddComponent<BallSounds>()->ballPhysics = ball;
  b->SetActive(true);
}

// Passes on a point one unit above the target, so (3, 0, 5) becomes (3, 1, 5); coming to rest on
// the surface is left to SetPosition.
void TestCourse::PlaceBall(const Vector3& at) { ball->SetPosition(at + Vector3(0, 1, 0), true); }

}  // namespace golf::testing

namespace golf::testing {

namespace {
engine::GameObject* BuildHole(engine::Transform* parent, const std::string& name, int hole, float levelTime,
                              const PlayerTemplateSettings& surfaces) {
  auto* root = GameObject::Create(name, parent);
  // Gathered and wired before the hole wakes, as an authored hole is.
  root->SetActive(false);
  auto* level = root->AddComponent<Level>();
  level->levelName = name;
  level->levelTime = levelTime;
  const Vector3 cup = TestEnvironment::CupOf(hole);
  auto* ground = GameObject::Create("ground", &root->transform());
  ground->transform().SetPosition(cup + Vector3(0, -0.5f, 0));
  // The ground reaches 15 units to each side of the cup, and with cups 50 apart a gap of 20 is
  // left between neighbouring holes.
  ground->AddComponent<engine::BoxCollider>(Vector3(30, 1, 30))->SetSharedMaterial(surfaces.ground);

  auto* cupObject = GameObject::Create("cup", &root->transform());
  cupObject->transform().SetPosition(cup);
  auto* magnetObject = GameObject::Create("magnet", &cupObject->transform());
  magnetObject->AddComponent<engine::SphereCollider>(0.3f)->SetIsTrigger(true);
  magnetObject->AddComponent<BallMagnet>();
  auto* finish = GameObject::Create("finish", &cupObject->transform());
  // Raised to the height of a resting ball's centre, which is also where the records from
  // MakeRecord end.
  finish->transform().SetPosition(cup + Vector3(0, TestCourse::BallRadius, 0));
  finish->AddComponent<engine::SphereCollider>(0.15f)->SetIsTrigger(true);
  finish->AddComponent<TriggerEnterEvent>();

  auto* pit = GameObject::Create("pit", &root->transform());
  // Covers z from -11 to -9 relative to the cup, over the ground and clear of the start positions,
  // which are 4 from the cup.
  pit->transform().SetPosition(cup + Vector3(0, 0.25f, TestEnvironment::PitZ));
  pit->AddComponent<engine::BoxCollider>(Vector3(30, 0.5f, 2))->SetIsTrigger(true);
  pit->AddComponent<RespawnTrigger>();

  for (int i = 0; i < TestEnvironment::StartPositions; ++i) {
    auto* start = GameObject::Create("start " + std::to_string(i), &root->transform());
    start->transform().SetPosition(TestEnvironment::StartOf(hole, i));
    // The list is filled in index order, so entry i matches StartOf(hole, i) and the records made
    // for that index.
    level->startPositionPoints.emplace_back(&start->transform());
  }
  level->levelVCamSettings = GameObject::Create("VCams", &root->transform());
  // Has to follow the creation of all the parts, as it can only gather those that exist, and comes
  // before the hole wakes.
  level->GatherParts();
  root->SetActive(true);
  return root;
}
}  // namespace

TestEnvironment::TestEnvironment(int holeCount, float levelTime) {
  // One set of surfaces, shared by identity between the holes and the template's ball.
  playerSettings.ground = std::make_shared<engine::PhysicMaterial>(engine::PhysicMaterial{"Ground", 0, 0});
  playerSettings.walls = std::make_shared<engine::PhysicMaterial>(engine::PhysicMaterial{"Walls", 0, 0});
  playerSettings.ice = std::make_shared<engine::PhysicMaterial>(engine::PhysicMaterial{"Ice", 0, 0});
  playerSettings.sand = std::make_shared<engine::PhysicMaterial>(engine::PhysicMaterial{"Sand", 0, 0});
  playerSettings.snow = std::make_shared<engine::PhysicMaterial>(engine::PhysicMaterial{"Snow", 0, 0});
  playerSettings.ballRadius = TestCourse::BallRadius;
  playerTemplate = MakePlayerPrefab(playerSettings);
  for (int hole = 0; hole < holeCount; ++hole) {
    // Hole 0 is "Hole A" and hole 2 "Hole C"; the names stay letters up to 26 holes.
    const std::string name = "Hole " + std::string(1, static_cast<char>('A' + hole));
    holeNames.push_back(name);
    // A local copy lets the lambda hold the settings by value instead of pointing back to this
    // environment. The copied material pointers still refer to the same surfaces.
    const PlayerTemplateSettings settings = playerSettings;
    holes.push_back(engine::MakePrefab(name, [name, hole, levelTime, settings](engine::Transform* parent) {
      return BuildHole(parent, name, hole, levelTime, settings);
    }));
  }
  // Both scenes have empty builders, so loading them creates nothing by itself.
  engine::SceneManager::RegisterScene(SceneName, [] {});
  engine::SceneManager::RegisterScene("MainMenu", [] {});
}

// The six indices give angles of -75, -45, -15, 15, 45 and 75 degrees, all on the -z side of the
// cup. For hole 0, index 0 lies at about x = -3.86, z = -1.04, and index 2 at about x = -1.04, z =
// -3.86.
Vector3 TestEnvironment::StartOf(int hole, int index) {
  const float angle = engine::Mathf::Deg2Rad * (-75.0f + 30.0f * static_cast<float>(index));
  return CupOf(hole) + Vector3(StartDistance * std::sin(angle), TestCourse::BallRadius, -StartDistance * std::cos(angle));
}

std::shared_ptr<BallLevelRecord> TestEnvironment::MakeRecord(const std::string& holeName, int hole, int index,
                                                            float seconds, int turns, GameMode mode) {
  auto record = std::make_shared<BallLevelRecord>();
  record->SetLevelName(holeName);
  const int samples = static_cast<int>(std::lround(seconds / BallLevelRecord::FrameTime));
  const Vector3 from = StartOf(hole, index), to = CupOf(hole) + Vector3(0, TestCourse::BallRadius, 0);
  for (int s = 0; s < samples; ++s) {
    // Dividing by samples - 1 puts the last sample exactly on the cup: five samples lie at 0,
    // 0.25, 0.5, 0.75 and 1 of the way. The lower limit of 1 avoids dividing zero by zero for a
    // single sample, which then stays at the start.
    record->Add(from + (to - from) * (static_cast<float>(s) / static_cast<float>(std::max(samples - 1, 1))));
  }
  record->SetLevelFinished(turns);
  record->SetMetaData(mode, "Guest_" + std::to_string(index), index);
  return record;
}

// The length of seconds sets how many records are added, so turns needs at least as many entries,
// and hole must be a valid index into holeNames.
void TestEnvironment::AddRecords(int hole, const std::vector<float>& seconds, const std::vector<int>& turns) {
  for (size_t i = 0; i < seconds.size(); ++i) {
    records->AddRecord(holeNames[static_cast<size_t>(hole)],
                       MakeRecord(holeNames[static_cast<size_t>(hole)], hole, static_cast<int>(i), seconds[i], turns[i]));
  }
}

}  // namespace golf::testing
