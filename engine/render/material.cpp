/*
 * Stores a material's settings in maps keyed by property name, one map per value type. Reading a
 * missing name returns a fixed default and adds nothing, and the blend state held in the float map
 * picks the draw queue when none is set.
 */
#include "engine/render/material.h"

namespace engine {

// name is declared before shader, so it copies the string before shader moves it away.
Material::Material(std::string shaderName) : name(shaderName), shader(std::move(shaderName)) {
  floats_["_SrcBlend"] = static_cast<float>(BlendMode::One);
  floats_["_DstBlend"] = static_cast<float>(BlendMode::Zero);
  floats_["_ZWrite"] = 1.0f;
  floats_["_ZTest"] = static_cast<float>(CompareFunction::LessEqual);
  colors_["_BaseColor"] = Color::White();
}

std::shared_ptr<Material> Material::Instantiate(const Material& original) {
  // Copies the property maps but shares the textures, which are held by pointer.
  auto copy = std::make_shared<Material>(original);
  copy->name = original.name + " (Instance)";
  return copy;
}

std::shared_ptr<Material> Material::Create(std::string shaderName) {
  return std::make_shared<Material>(std::move(shaderName));
}

bool Material::HasProperty(const std::string& p) const {
  // A texture set to null still counts, since its key stays in the map.
  return floats_.contains(p) || colors_.contains(p) || textures_.contains(p);
}
void Material::SetFloat(const std::string& p, float v) { floats_[p] = v; }
float Material::GetFloat(const std::string& p) const {
  auto it = floats_.find(p);
  return it == floats_.end() ? 0.0f : it->second;
}
void Material::SetColor(const std::string& p, const Color& v) { colors_[p] = v; }
Color Material::GetColor(const std::string& p) const {
  auto it = colors_.find(p);
  return it == colors_.end() ? Color::White() : it->second;
}
void Material::SetTexture(const std::string& p, std::shared_ptr<Texture2D> t) { textures_[p] = std::move(t); }
std::shared_ptr<Texture2D> Material::GetTexture(const std::string& p) const {
  auto it = textures_.find(p);
  return it == textures_.end() ? nullptr : it->second;
}

int Material::effectiveRenderQueue() const {
  // With no explicit queue, SrcAlpha/OneMinusSrcAlpha gives 3000 and One/Zero gives 2000.
  if (renderQueue >= 0) return renderQueue;
  return isBlended() ? RenderQueue::Transparent : RenderQueue::Geometry;
}

}  // namespace engine
