/*
 * Assembles a participant for tests around a ball that the caller supplies, and makes bare balls
 * for opponents. The participant's parts sit on an inactive root and its children, are linked to
 * each other by pointers, and wake together when the root is activated at the end. The physical
 * ball is not made a child of the root; it is only pointed to.
 */
#include "test_player.h"

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/text_mesh.h"

namespace golf::testing {

using engine::GameObject;

namespace {
// With play on awake and looping both off, an effect seen playing was started by code and ends by
// itself.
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
  player = root->AddComponent<Player>();

  auto* visible = GameObject::Create("BallGraphics", &root->transform());
  renderer = visible->AddComponent<engine::MeshRenderer>();
  trail = visible->AddComponent<engine::TrailRenderer>();
  skin = visible->AddComponent<BallSkinUpdater>();
  skin->renderer = renderer;
  // The skin updater is wired but starts disabled, until something enables it.
  skin->SetEnabled(false);
  graphics = visible->AddComponent<BallGraphics>();
  graphics->ballPhysics = &ball;
  graphics->trail = trail;
  graphics->ballSkinUpdater = skin;
  graphics->player = player;
  graphics->trailColors = {engine::Color::Red(), engine::Color::Green(), engine::Color::Blue()};

  auto* labelObject = GameObject::Create("Label", &root->transform());
  label = labelObject->AddComponent<PlayerLabel>();
  label->textMesh = labelObject->AddComponent<engine::TextMesh>();
  label->player = player;
  // The label is given the transform of the visible ball, not that of the physical one.
  label->Init(name, &visible->transform());

  effects = root->AddComponent<PlayerEffects>();
  effects->player = player;
  // The same pointer goes to the component and to the public field, so a test watches the very
  // effect that PlayerEffects uses.
  effects->bounceParticles = bounceParticles = Effect("Bounce", root->transform());
  effects->finishParticles = finishParticles = Effect("Finish", root->transform());

  player->BallPhysics = &ball;
  player->ballGraphics = visible;
  player->playerLabel = labelObject;
  player->recordWriter = writer;
  player->recordPlayer = replay;
  player->SetPlayerName(name);
  root->SetActive(true);
}

BallPhysics& MakeReplayBall(float radius) {
  auto* go = GameObject::Create("replay ball");
  // The object is active from the start, so body and collider are added first and are already
  // there when BallPhysics arrives.
  go->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
  go->AddComponent<engine::SphereCollider>(radius);
  return *go->AddComponent<BallPhysics>();
}

}  // namespace golf::testing
