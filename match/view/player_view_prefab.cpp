/*
 * Adds looks and sounds to the participant that MakePlayerPrefab builds. MakePlayerViewPrefab
 * gives that function a callback holding the view settings, and the callback passes the parts to
 * DressPlayer, which adds the components and links them to each other. The ball mesh, trail width
 * and effect sizes all derive from the collider's radius, so they scale together.
 */
#include "match/view/player_view_prefab.h"

#include "engine/core/game_object.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/particle_system.h"
#include "engine/render/procedural_mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/render/trail_renderer.h"
#include "match/ball_physics.h"
#include "match/player.h"
#include "match/view/ball_graphics.h"
#include "match/view/ball_skin_updater.h"
#include "match/view/ball_sounds.h"
#include "match/view/player_effects.h"
#include "match/view/player_label.h"

namespace golf {

using engine::GameObject;

namespace {
// Neither starts by itself nor loops, so the effect shows only when PlayerEffects calls Play, once
// per call.
engine::ParticleSystem* Effect(const char* name, engine::Transform& parent, float size) {
  auto* ps = GameObject::Create(name, &parent)->AddComponent<engine::ParticleSystem>();
  ps->main.playOnAwake = false;
  ps->main.loop = false;
  ps->main.startSize = size;
  return ps;
}
}  // namespace

void DressPlayer(const PlayerParts& parts, const PlayerViewSettings& view) {
  GameObject& visible = *parts.visibleBall;
  // The ball must already have its sphere collider here, since the result is used unchecked.
  const float radius = parts.ball->GetComponent<engine::SphereCollider>()->radius();
  visible.AddComponent<engine::MeshFilter>()->SetMesh(engine::ProceduralMesh::Sphere(radius));
  auto* renderer = visible.AddComponent<engine::MeshRenderer>();
  auto* trail = visible.AddComponent<engine::TrailRenderer>();
  // With the default 0.8, a radius of 0.1 gives a trail 0.08 wide.
  trail->widthMultiplier = view.trailWidthPerRadius * radius;
  trail->time = view.trailTime;
  auto* skin = visible.AddComponent<BallSkinUpdater>();
  skin->renderer = renderer;
  skin->ballList = view.ballList;
  skin->SetEnabled(false);
  auto* graphics = visible.AddComponent<BallGraphics>();
  graphics->ballPhysics = parts.ball;
  graphics->trail = trail;
  graphics->ballSkinUpdater = skin;
  graphics->trailColors = view.trailColors;
  graphics->player = parts.player;

  auto* label = parts.label->AddComponent<PlayerLabel>();
  label->textMesh = parts.label->AddComponent<engine::TextMesh>();
  label->textMesh->characterSize = view.labelCharacterSize;
  label->player = parts.player;
  // Must follow the textMesh assignment, because Init skips the text when there is no mesh. The
  // name set here is replaced by LabelText() when the label is enabled.
  label->Init(parts.player->PlayerName(), &visible.transform());

  parts.ball->gameObject().AddComponent<BallSounds>()->ballPhysics = parts.ball;
  auto* effects = parts.root->AddComponent<PlayerEffects>();
  effects->player = parts.player;
  effects->bounceParticles = Effect("Bounce", parts.root->transform(), view.effectSizePerRadius * radius);
  effects->finishParticles = Effect("Finish", parts.root->transform(), view.effectSizePerRadius * radius);
}

engine::PrefabRef MakePlayerViewPrefab(PlayerTemplateSettings settings, PlayerViewSettings view) {
  // The callback owns its copy of the view settings, so it does not depend on the caller's
  // objects.
  return MakePlayerPrefab(std::move(settings), [view = std::move(view)](const PlayerParts& parts) { DressPlayer(parts, view); });
}

}  // namespace golf
