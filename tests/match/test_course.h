#pragma once
// A small hole built in code: flat ground, walls, a ramp, sand, snow and ice patches, and a cup
// with its magnet and finish trigger; plus the player's ball resting at the tee.
#include <memory>

#include "engine/core/game_object.h"
#include "engine/physics/physic_material.h"
#include "match/ball_magnet.h"
#include "match/ball_physics.h"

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

}  // namespace golf::testing
