#pragma once
// The participant template: one builder for the player and every opponent. Every reference is
// wired while the object is still inactive, the ball's gravity is set before it wakes, and the
// physical ball is tagged "PlayerBall" on the layer "Ball". The view dresses the visible ball and
// the label through `dress`, still before activation; tools and tests may leave them bare.
#include <functional>

#include "engine/core/prefab.h"
#include "engine/physics/physic_material.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace golf {

class BallPhysics;
class BallRecordPlayer;
class BallRecordWriter;
class Player;

struct PlayerTemplateSettings {
  static constexpr const char* BallTag = "PlayerBall";
  static constexpr const char* BallLayer = "Ball";

  // Authored.
  float ballRadius = 0.1f;
  float gravity = 20;
  // The surfaces the ball tells apart, shared by identity with the holes' colliders.
  engine::PhysicMaterialRef ground, walls, ice, sand, snow;
};

// The parts of one participant, for whoever dresses it.
struct PlayerParts {
  engine::GameObject* root = nullptr;
  Player* player = nullptr;
  BallPhysics* ball = nullptr;
  engine::GameObject* visibleBall = nullptr;
  engine::GameObject* label = nullptr;
  BallRecordWriter* recordWriter = nullptr;
  BallRecordPlayer* recordPlayer = nullptr;
};

using PlayerDresser = std::function<void(const PlayerParts&)>;

engine::GameObject* BuildPlayer(engine::Transform* parent, const PlayerTemplateSettings& settings,
                                const PlayerDresser& dress = {});
engine::PrefabRef MakePlayerPrefab(PlayerTemplateSettings settings, PlayerDresser dress = {});

}  // namespace golf
