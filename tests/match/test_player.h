#pragma once
// A participant assembled the way the game's template is: recorder and replay player on the
// root, a visible ball with trail and skin, a name label and two particle effects.
#include <string>

#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/trail_renderer.h"
#include "match/ball_physics.h"
#include "match/ball_record_player.h"
#include "match/ball_record_writer.h"
#include "match/player.h"
#include "match/view/ball_graphics.h"
#include "match/view/ball_skin_updater.h"
#include "match/view/player_effects.h"
#include "match/view/player_label.h"

namespace golf::testing {

struct TestPlayer {
  Player* player = nullptr;
  BallGraphics* graphics = nullptr;
  BallSkinUpdater* skin = nullptr;
  engine::MeshRenderer* renderer = nullptr;
  engine::TrailRenderer* trail = nullptr;
  PlayerLabel* label = nullptr;
  PlayerEffects* effects = nullptr;
  engine::ParticleSystem* bounceParticles = nullptr;
  engine::ParticleSystem* finishParticles = nullptr;
  BallRecordWriter* writer = nullptr;
  BallRecordPlayer* replay = nullptr;

  // Around an existing physical ball (the test course's, for the player).
  explicit TestPlayer(BallPhysics& ball, const std::string& name = "You");
  engine::GameObject& labelObject() const { return label->gameObject(); }
};

// An opponent's physical ball: never simulated, only moved by its replay.
BallPhysics& MakeReplayBall(float radius);

}  // namespace golf::testing
