#pragma once
// A small hole built in code: flat ground, walls, a ramp, sand, snow and ice patches, and a cup
// with its magnet and finish trigger; plus the player's ball resting at the tee.
#include <memory>
#include <string>
#include <vector>

#include "common/game_mode.h"
#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/physics/physic_material.h"
#include "match/ball_level_record.h"
#include "match/ball_magnet.h"
#include "match/ball_physics.h"
#include "match/player_prefab.h"
#include "match/records_dictionary.h"

namespace golf::testing {

struct TestCourse {
  // Surface kinds, shared by identity like authored materials.
  engine::PhysicMaterialRef ground = std::make_shared<engine::PhysicMaterial>(engine::PhysicMaterial{"Ground", 0, 0});
  engine::PhysicMaterialRef walls = std::make_shared<engine::PhysicMaterial>(engine::PhysicMaterial{"Walls", 0, 0});
  engine::PhysicMaterialRef ice = std::make_shared<engine::PhysicMaterial>(engine::PhysicMaterial{"Ice", 0, 0});
  engine::PhysicMaterialRef sand = std::make_shared<engine::PhysicMaterial>(engine::PhysicMaterial{"Sand", 0, 0});
  engine::PhysicMaterialRef snow = std::make_shared<engine::PhysicMaterial>(engine::PhysicMaterial{"Snow", 0, 0});

  static constexpr float BallRadius = 0.1f;
  // Lanes along +z, one per surface, each 2 units wide, from z = 0 to z = 20.
  static constexpr float GroundLane = 0, IceLane = 3, SandLane = 6, SnowLane = 9, CupLane = 12;
  static constexpr float WallZ = 20;
  static constexpr float CupZ = 15;

  BallPhysics* ball = nullptr;
  BallMagnet* magnet = nullptr;
  engine::GameObject* finish = nullptr;

  TestCourse();
  engine::Vector3 Tee(float lane, float z = 1) const { return {lane, BallRadius, z}; }
  // Puts the ball at rest on the surface at the given point.
  void PlaceBall(const engine::Vector3& at);
};

// The environment of whole matches: three holes (more on request), each with six start
// positions on an arc around its cup, a cup with magnet and finish volume, an out-of-bounds pit
// behind the start positions and a camera rig object; the participant template; and replays of
// every hole from every start position, made here as straight runs to the cup.
struct TestEnvironment {
  static constexpr int StartPositions = 6;
  static constexpr float StartDistance = 4;  // from each start position to the cup
  static constexpr float HoleSpacing = 50;   // holes side by side along x
  static constexpr float PitZ = -10;         // the out-of-bounds strip, behind the start positions
  static constexpr const char* SceneName = "GreenPark";

  PlayerTemplateSettings playerSettings;
  engine::PrefabRef playerTemplate;
  std::vector<std::string> holeNames;
  std::vector<engine::PrefabRef> holes;
  std::shared_ptr<RecordsDictionary> records = std::make_shared<RecordsDictionary>();

  // Registers the setting's scene and "MainMenu" with the running engine.
  explicit TestEnvironment(int holeCount = 3, float levelTime = 20);

  static engine::Vector3 CupOf(int hole) { return {HoleSpacing * static_cast<float>(hole), 0, 0}; }
  static engine::Vector3 StartOf(int hole, int index);
  // A run from a start position straight into the cup that lasts `seconds` (whole steps).
  static std::shared_ptr<BallLevelRecord> MakeRecord(const std::string& holeName, int hole, int index, float seconds,
                                                     int turns, GameMode mode = GameMode::Classic);
  // Adds one record per start position: seconds[i] and turns[i] for start position i.
  void AddRecords(int hole, const std::vector<float>& seconds, const std::vector<int>& turns);
};

}  // namespace golf::testing
