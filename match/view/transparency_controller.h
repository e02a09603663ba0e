#pragma once
// Keeps the player's ball in sight: just before each camera renders, a thin sphere is swept from
// the ball to the camera, and every registered see-through object it meets gets half-transparent
// copies of its materials and is drawn by the see-through pass instead of the ordinary draw.
// Right after the camera has rendered, everything is put back, so nothing stays swapped between
// camera frames.
#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

#include "common/singleton_component.h"
#include "engine/core/disposable.h"
#include "engine/core/layers.h"
#include "engine/physics/physics.h"

namespace engine {
class Camera;
class Collider;
class Material;
class Renderer;
}  // namespace engine

namespace golf {

class TransparencyObject;
class TransparencyRenderFeature;

class TransparencyController : public SingletonComponent<TransparencyController> {
 public:
  // Hits of one sweep beyond this many are ignored.
  static constexpr int MaxHitResults = 30;
  // Radius of the swept sphere, world units.
  static constexpr float CastRadius = 0.2f;

  // Authored. The feature joins the render pipeline while the controller is enabled.
  std::shared_ptr<TransparencyRenderFeature> renderFeature;
  float alpha = 0.7f;
  engine::LayerMask mask = engine::LayerMask(0xFFFF);
  // The player's visible ball, the sweep's origin; the match controller's player's when empty.
  engine::ObjectPtr<engine::Transform> ball;

  void AddTransparencyObject(TransparencyObject& obj);
  void RemoveTransparencyObject(TransparencyObject& obj);

  // The see-through copy made for a normal material, or null.
  std::shared_ptr<engine::Material> TransparentCopyOf(const std::shared_ptr<engine::Material>& normal) const;
  // Renderers swapped for the camera being rendered.
  const std::vector<engine::Renderer*>& SwappedRenderers() const { return renderers; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  void BeginCameraRendering(engine::Camera& camera);
  void EndCameraRendering(engine::Camera& camera);
  void Swap(engine::Renderer& renderer);
  const engine::Transform* ViewedBall() const;

  std::array<engine::RaycastHit, MaxHitResults> hits{};
  std::unordered_map<const engine::Collider*, TransparencyObject*> transparencyObjects;
  std::unordered_map<std::shared_ptr<engine::Material>, std::shared_ptr<engine::Material>> materials;
  std::vector<std::shared_ptr<engine::Material>> restoreMaterials;
  std::vector<engine::Renderer*> renderers;
  engine::CompositeDisposable cameraSubscriptions;
};

}  // namespace golf
