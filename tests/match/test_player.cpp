#include "test_player.h"

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/text_mesh.h"

namespace golf::testing {

using engine::GameObject;

namespace {
engine::ParticleSystem* Effect(const char* name, engine::Transform& parent) {
  auto* ps = GameObject::Create(name, &parent)->AddComponent<engine::ParticleSystem>();
  ps->main.playOnAwake = false;
  ps->main.loop = false;
  return ps;
}
}  // namespace

TestPlayer::TestPlayer(BallPhysics& ball, const std::string& name) {
  // Wired while inactive, as a template's references exist before anything wakes up.
  auto* root = GameObject::Create("Player " + name);
  root->SetActive(false);
  writer = root->AddComponent<BallRecordWriter>();
  replay = root->AddComponent<BallRecordPlayer>();

  auto* visible = GameObject::Create("BallGraphics", &root->transform());
  renderer = visible->AddComponent<engine::MeshRenderer>();
  trail = visible->AddComponent<engine::TrailRenderer>();
  skin = visible->AddComponent<BallSkinUpdater>();
  skin->renderer = renderer;
  skin->SetEnabled(false);
  graphics = visible->AddComponent<BallGraphics>();
  graphics->ballPhysics = &ball;
  graphics->trail = trail;
  graphics->ballSkinUpdater = skin;
  graphics->trailColors = {engine::Color::Red(), engine::Color::Green(), engine::Color::Blue()};

  auto* labelObject = GameObject::Create("Label", &root->transform());
  label = labelObject->AddComponent<PlayerLabel>();
  label->textMesh = labelObject->AddComponent<engine::TextMesh>();

  bounceParticles = Effect("Bounce", root->transform());
  finishParticles = Effect("Finish", root->transform());

  player = root->AddComponent<Player>();
  player->BallPhysics = &ball;
  player->BallGraphics = graphics;
  player->playerLabel = label;
  player->recordWriter = writer;
  player->recordPlayer = replay;
  player->bounceParticles = bounceParticles;
  player->finishParticles = finishParticles;
  player->SetPlayerName(name);
  root->SetActive(true);
}

BallPhysics& MakeReplayBall(float radius) {
  auto* go = GameObject::Create("replay ball");
  go->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
  go->AddComponent<engine::SphereCollider>(radius);
  return *go->AddComponent<BallPhysics>();
}

}  // namespace golf::testing
