/*
 * Assembles a participant from code: a root with recorder, replay and Player, and three children
 * for the physical ball, the visible ball and the label. MakePlayerPrefab wraps the same builder,
 * so each instantiation runs it afresh.
 */
#include "match/player_prefab.h"

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "match/ball_physics.h"
#include "match/ball_record_player.h"
#include "match/ball_record_writer.h"
#include "match/player.h"

namespace golf {

using engine::GameObject;

GameObject* BuildPlayer(engine::Transform* parent, const PlayerTemplateSettings& settings, const PlayerDresser& dress) {
  PlayerParts parts;
  parts.root = GameObject::Create("Player", parent);
  // Player::OnEnable subscribes only to the parts already set, so activation has to wait until the
  // wiring below is done.
  parts.root->SetActive(false);
  parts.recordWriter = parts.root->AddComponent<BallRecordWriter>();
  parts.recordPlayer = parts.root->AddComponent<BallRecordPlayer>();

  auto* ballObject = GameObject::Create("Ball", &parts.root->transform());
  ballObject->tag = PlayerTemplateSettings::BallTag;
  ballObject->layer = engine::LayerMask::NameToLayer(PlayerTemplateSettings::BallLayer);
  // A kinematic body ignores forces, so the ball stays where it is put until it is released.
  ballObject->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
  ballObject->AddComponent<engine::SphereCollider>(settings.ballRadius)->SetSharedMaterial(settings.ground);
  parts.ball = ballObject->AddComponent<BallPhysics>();
  parts.ball->gravity = settings.gravity;
  parts.ball->groundPhysicsMaterial = settings.ground;
  parts.ball->wallsPhysicsMaterial = settings.walls;
  parts.ball->icePhysicsMaterial = settings.ice;
  parts.ball->sandPhysicsMaterial = settings.sand;
  parts.ball->snowPhysicsMaterial = settings.snow;

  parts.visibleBall = GameObject::Create("BallGraphics", &parts.root->transform());
  parts.label = GameObject::Create("Label", &parts.root->transform());

  parts.player = parts.root->AddComponent<Player>();
  parts.player->BallPhysics = parts.ball;
  parts.player->ballGraphics = parts.visibleBall;
  parts.player->playerLabel = parts.label;
  parts.player->recordWriter = parts.recordWriter;
  parts.player->recordPlayer = parts.recordPlayer;
  // Runs after the last part is filled in, so the dresser can use any field of parts.
  if (dress) dress(parts);
  parts.root->SetActive(true);
  return parts.root;
}

engine::PrefabRef MakePlayerPrefab(PlayerTemplateSettings settings, PlayerDresser dress) {
  // The lambda owns its settings and dresser, so the prefab can outlive the caller's copies.
  return engine::MakePrefab("Player", [settings = std::move(settings), dress = std::move(dress)](engine::Transform* parent) {
    return BuildPlayer(parent, settings, dress);
  });
}

}  // namespace golf
