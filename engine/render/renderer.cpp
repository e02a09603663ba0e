/*
 * Keeps each renderer's material slots beside a parallel list of flags that marks the slots
 * holding this renderer's own copy. Setters put in shared materials and clear the flags;
 * material() and materials() replace a shared material with a copy on demand and set its flag. The
 * two lists must stay the same length, since every access uses one index for both.
 */
#include "engine/render/renderer.h"

#include "engine/render/render_pipeline.h"

namespace engine {

std::shared_ptr<Material> Renderer::sharedMaterial() const {
  return sharedMaterials_.empty() ? nullptr : sharedMaterials_.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
  if (sharedMaterials_.empty()) {
    sharedMaterials_.push_back(std::move(m));
    ownsInstance_.push_back(false);
  } else {
    sharedMaterials_[0] = std::move(m);
    ownsInstance_[0] = false;
  }
}

std::shared_ptr<Material> Renderer::material() {
  // SetSharedMaterial leaves the flag false, so a newly created default is itself instantiated
  // once below.
  if (sharedMaterials_.empty() || !sharedMaterials_[0]) SetSharedMaterial(Material::Create());
  if (!ownsInstance_[0]) {
    sharedMaterials_[0] = Material::Instantiate(*sharedMaterials_[0]);
    ownsInstance_[0] = true;
  }
  return sharedMaterials_[0];
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> m) {
  sharedMaterials_ = std::move(m);
  ownsInstance_.assign(sharedMaterials_.size(), false);
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
  for (size_t i = 0; i < sharedMaterials_.size(); ++i) {
    // Null slots stay null here, whereas material() fills slot 0.
    if (!ownsInstance_[i] && sharedMaterials_[i]) {
      sharedMaterials_[i] = Material::Instantiate(*sharedMaterials_[i]);
      ownsInstance_[i] = true;
    }
  }
  return sharedMaterials_;
}

void Renderer::OnEnable() { RenderPipeline::Current().Register(this); }
void Renderer::OnDisable() {
  if (auto* p = RenderPipeline::TryCurrent()) p->Unregister(this);
}

bool MeshRenderer::GetGeometry(const Camera&, RenderGeometry& out) {
  auto* filter = GetComponent<MeshFilter>();
  if (!filter || !filter->sharedMesh) return false;
  // A borrowed pointer: it is valid only while the filter or another owner keeps the mesh alive.
  out.mesh = filter->sharedMesh.get();
  out.localToWorld = transform().localToWorldMatrix();
  return true;
}

Bounds MeshRenderer::worldBounds() const {
  auto* filter = GetComponent<MeshFilter>();
  if (!filter || !filter->sharedMesh) return Bounds{};
  return filter->sharedMesh->bounds().Transformed(transform().localToWorldMatrix());
}

}  // namespace engine
