#pragma once
// Materials: a shader name and named properties (floats, colours, textures). Renderers share a
// material by pointer; identity is what the game compares, so copies are explicit.
#include <map>
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine {

// Blend factors in the numbering the game's materials store in _SrcBlend/_DstBlend.
enum class BlendMode {
  Zero = 0,
  One = 1,
  DstColor = 2,
  SrcColor = 3,
  OneMinusDstColor = 4,
  SrcAlpha = 5,
  OneMinusSrcColor = 6,
  DstAlpha = 7,
  OneMinusDstAlpha = 8,
  SrcAlphaSaturate = 9,
  OneMinusSrcAlpha = 10,
};

// Depth tests in the numbering the game's materials store in _ZTest. Always draws over whatever
// is nearer, for guides such as aiming lines that must not sink into the ground.
enum class CompareFunction {
  LessEqual = 4,
  Always = 8,
};

// The built-in shaders. Every one has pass 0 (shading), pass 1 (shadow caster) and pass 2
// (depth only). A material with `_AtFarPlane` 1 is drawn on the far plane, so it lies behind
// everything else whatever its size (a sky dome).
namespace Shaders {
inline constexpr const char* Lit = "Lit";
inline constexpr const char* Unlit = "Unlit";
inline constexpr int ShadingPass = 0;
inline constexpr int ShadowCasterPass = 1;
inline constexpr int DepthOnlyPass = 2;
}  // namespace Shaders

namespace RenderQueue {
inline constexpr int Geometry = 2000;
// After every opaque draw: a sky drawn here with `_AtFarPlane` set shades only the pixels the
// scenery left uncovered, instead of every pixel of the screen.
inline constexpr int Sky = 2999;
inline constexpr int Transparent = 3000;
}  // namespace RenderQueue

class Material {
 public:
  explicit Material(std::string shaderName = Shaders::Lit);
  // A copy with the same shader and properties, named "<name> (Instance)".
  static std::shared_ptr<Material> Instantiate(const Material& original);
  static std::shared_ptr<Material> Create(std::string shaderName = Shaders::Lit);

  std::string name;
  std::string shader;
  // Opaque below Transparent; -1 follows the blend state.
  int renderQueue = -1;

  bool HasProperty(const std::string& property) const;
  void SetFloat(const std::string& property, float value);
  float GetFloat(const std::string& property) const;  // 0 when missing
  void SetInt(const std::string& property, int value) { SetFloat(property, static_cast<float>(value)); }
  int GetInt(const std::string& property) const { return static_cast<int>(GetFloat(property)); }
  void SetColor(const std::string& property, const Color& value);
  Color GetColor(const std::string& property) const;  // white when missing
  void SetTexture(const std::string& property, std::shared_ptr<Texture2D> texture);
  std::shared_ptr<Texture2D> GetTexture(const std::string& property) const;

  // _BaseColor and _BaseMap.
  Color color() const { return GetColor("_BaseColor"); }
  void SetColor(const Color& c) { SetColor("_BaseColor", c); }
  std::shared_ptr<Texture2D> mainTexture() const { return GetTexture("_BaseMap"); }
  void SetMainTexture(std::shared_ptr<Texture2D> t) { SetTexture("_BaseMap", std::move(t)); }

  BlendMode srcBlend() const { return static_cast<BlendMode>(GetInt("_SrcBlend")); }
  BlendMode dstBlend() const { return static_cast<BlendMode>(GetInt("_DstBlend")); }
  bool isBlended() const { return srcBlend() != BlendMode::One || dstBlend() != BlendMode::Zero; }
  CompareFunction zTest() const { return static_cast<CompareFunction>(GetInt("_ZTest")); }
  int effectiveRenderQueue() const;
  bool isLit() const { return shader == Shaders::Lit; }

  const std::map<std::string, float>& floats() const { return floats_; }

 private:
  std::map<std::string, float> floats_;
  std::map<std::string, Color> colors_;
  std::map<std::string, std::shared_ptr<Texture2D>> textures_;
};

}  // namespace engine
