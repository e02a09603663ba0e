/*
 * Swaps materials around the rendering of each camera. Registered objects are found through a map
 * from collider to object; BeginCameraRendering sweeps from the ball to the camera, looks up each
 * hit and lets Swap switch the object's renderers off and give them see-through materials, then
 * hands the list to the render feature. EndCameraRendering undoes this from two lists filled in
 * step, renderers and restoreMaterials.
 */
#include "match/view/transparency_controller.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/renderer.h"
#include "match/game_controller.h"
#include "match/player.h"
#include "match/view/transparency_object.h"
#include "match/view/transparency_render_feature.h"

namespace golf {

// The map holds plain pointers, so an object has to be removed before it is destroyed. When two
// objects add the same collider, the later one takes it over.
void TransparencyController::AddTransparencyObject(TransparencyObject& obj) {
  for (const engine::Collider* collider : obj.Colliders) transparencyObjects[collider] = &obj;
}

void TransparencyController::RemoveTransparencyObject(TransparencyObject& obj) {
  // A collider since claimed by another object keeps that object.
  for (const engine::Collider* collider : obj.Colliders) {
    auto it = transparencyObjects.find(collider);
    if (it != transparencyObjects.end() && it->second == &obj) transparencyObjects.erase(it);
  }
}

std::shared_ptr<engine::Material> TransparencyController::TransparentCopyOf(
    const std::shared_ptr<engine::Material>& normal) const {
  auto it = materials.find(normal);
  return it == materials.end() ? nullptr : it->second;
}

void TransparencyController::OnEnable() {
  auto& pipeline = engine::RenderPipeline::Current();
  if (renderFeature) pipeline.AddRendererFeature(renderFeature);
  cameraSubscriptions.Add(
      pipeline.beginCameraRendering.Subscribe([this](engine::Camera& camera) { BeginCameraRendering(camera); }));
  cameraSubscriptions.Add(
      pipeline.endCameraRendering.Subscribe([this](engine::Camera& camera) { EndCameraRendering(camera); }));
}

void TransparencyController::OnDisable() {
  cameraSubscriptions.Clear();
  // The pipeline may be gone by now, so it is asked for with TryCurrent and tested before the
  // feature is removed.
  if (auto* pipeline = engine::RenderPipeline::TryCurrent(); pipeline && renderFeature) {
    pipeline->RemoveRendererFeature(renderFeature);
  }
}

const engine::Transform* TransparencyController::ViewedBall() const {
  if (const engine::Transform* given = ball.get()) return given;
  GameController* match = GameController::DoesInstanceExist();
  Player* you = match ? match->You() : nullptr;
  return you && you->ballGraphics ? &you->ballGraphics->transform() : nullptr;
}

void TransparencyController::BeginCameraRendering(engine::Camera& camera) {
  if (const engine::Transform* viewed = ViewedBall()) {
    engine::Vector3 origin = viewed->position();
    engine::Vector3 toCamera = camera.transform().position() - origin;
    // Also the length of the sweep: from a ball at the origin to a camera at (0, 3, 4) it is 5,
    // with direction (0, 0.6, 0.8).
    float distance = engine::Magnitude(toCamera);
    // A camera sitting on the ball has nothing in between.
    int count = distance > 0.0f ? engine::Physics::SphereCastNonAlloc(origin, CastRadius, toCamera / distance, hits,
                                                                      distance, mask,
                                                                      engine::QueryTriggerInteraction::Ignore)
                                : 0;
    for (int i = 0; i < count; ++i) {
      auto it = transparencyObjects.find(hits[static_cast<size_t>(i)].collider);
      if (it == transparencyObjects.end()) continue;
      for (engine::Renderer* renderer : it->second->Renderers) Swap(*renderer);
    }
  }
  // Handed over even when empty. The pass keeps the address of this member, so the list must stay
  // filled until EndCameraRendering.
  if (renderFeature) renderFeature->SetRenderers(renderers);
}

void TransparencyController::Swap(engine::Renderer& renderer) {
  // A swapped renderer is switched off, so it is swapped once per camera frame however many of
  // its object's colliders were hit; one someone else has hidden stays hidden.
  if (!renderer.isActiveAndEnabled()) return;
  std::shared_ptr<engine::Material> normal = renderer.sharedMaterial();
  if (!normal) return;
  // Index i of both lists belongs to the same renderer, so push to both or to neither.
  restoreMaterials.push_back(normal);
  renderers.push_back(&renderer);
  renderer.SetEnabled(false);
  std::shared_ptr<engine::Material>& copy = materials[normal];
  if (!copy) {
    // One copy per normal material, shared by every renderer that uses it, kept for good.
    copy = engine::Material::Instantiate(*normal);
    // Ordinary alpha blending: an alpha of 0.7 gives 0.7 of the object plus 0.3 of what lies
    // behind it.
    copy->SetInt("_SrcBlend", static_cast<int>(engine::BlendMode::SrcAlpha));
    copy->SetInt("_DstBlend", static_cast<int>(engine::BlendMode::OneMinusSrcAlpha));
    engine::Color color = copy->GetColor("_BaseColor");
    // Read only when the copy is made; a later change of alpha leaves existing copies as they are.
    color.a = alpha;
    copy->SetColor("_BaseColor", color);
  }
  renderer.SetSharedMaterial(copy);
}

void TransparencyController::EndCameraRendering(engine::Camera&) {
  for (size_t i = 0; i < renderers.size(); ++i) {
    renderers[i]->SetSharedMaterial(restoreMaterials[i]);
    // Swap takes only renderers that were enabled, so switching them on restores their state.
    renderers[i]->SetEnabled(true);
  }
  renderers.clear();
  restoreMaterials.clear();
}

}  // namespace golf
