#pragma once
// Lights and the scene-wide lighting and fog settings. The renderer shades with one directional
// light (the sun), which also casts the shadow.
#include "engine/core/game_object.h"

namespace engine {

enum class LightType { Directional, Point };
enum class LightShadows { None, Hard, Soft };

class Light : public Behaviour {
 public:
  LightType type = LightType::Directional;
  Color color = Color::White();
  float intensity = 1.0f;
  LightShadows shadows = LightShadows::Soft;
  float shadowStrength = 0.6f;

  void OnEnable() override;
  void OnDisable() override;
};

enum class FogMode { Linear, Exponential };

struct RenderSettings {
  static inline Color ambientLight{0.45f, 0.48f, 0.55f, 1.0f};
  static inline bool fog = false;
  static inline FogMode fogMode = FogMode::Linear;
  static inline Color fogColor{0.7f, 0.8f, 0.9f, 1.0f};
  static inline float fogStartDistance = 30.0f;
  static inline float fogEndDistance = 200.0f;
  static inline float fogDensity = 0.01f;
  // Distance from the camera the sun shadow covers.
  static inline float shadowDistance = 60.0f;
  // Texels along a side of the sun's shadow map; every lit pixel samples it and every caster fills it.
  static inline int shadowResolution = 1024;
};

}  // namespace engine
