#pragma once
// Base of everything the pipeline draws. A disabled renderer is skipped by the ordinary draw
// but can still be drawn by a render pass.
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class Camera;

// What one renderer contributes for one camera.
struct RenderGeometry {
  const Mesh* mesh = nullptr;
  Matrix4x4 localToWorld{1.0f};
};

class Renderer : public Behaviour {
 public:
  // Slot 0; null when the renderer has none.
  std::shared_ptr<Material> sharedMaterial() const;
  void SetSharedMaterial(std::shared_ptr<Material> material);
  // Slot 0 as this renderer's own copy, made on first use; later calls return the same copy.
  std::shared_ptr<Material> material();
  void SetMaterial(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }

  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return sharedMaterials_; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
  // Every slot as this renderer's own copy.
  std::vector<std::shared_ptr<Material>> materials();

  bool castShadows = true;
  bool receiveShadows = true;
  // Orders transparent draws of the same queue; higher draws later.
  int sortingOrder = 0;

  // The geometry to draw for this camera; false when there is nothing to draw.
  virtual bool GetGeometry(const Camera& camera, RenderGeometry& out) = 0;
  // World-space bounds of what the renderer draws; an empty box when it has nothing.
  virtual Bounds worldBounds() const { return Bounds{}; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<std::shared_ptr<Material>> sharedMaterials_;
  std::vector<bool> ownsInstance_;
};

// Holds the mesh a MeshRenderer draws.
class MeshFilter : public Component {
 public:
  std::shared_ptr<Mesh> sharedMesh;
  std::shared_ptr<Mesh> mesh() const { return sharedMesh; }
  void SetMesh(std::shared_ptr<Mesh> m) { sharedMesh = std::move(m); }
};

class MeshRenderer : public Renderer {
 public:
  bool GetGeometry(const Camera& camera, RenderGeometry& out) override;
  Bounds worldBounds() const override;
};

}  // namespace engine
