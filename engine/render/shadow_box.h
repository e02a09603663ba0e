#pragma once
// The box the sun's shadow map covers: an orthographic view along the sun around the part of the
// camera's view the shadow reaches. What lies wholly outside it can receive no shadow, so it is
// shaded without the shadow look-up, and it casts none into the map.
#include "engine/core/math.h"
#include "engine/render/bounds.h"

namespace engine {

struct ShadowBox {
  Matrix4x4 lightViewProj{1.0f};  // world to the shadow map's clip space
  float depthSpan = 1.0f;         // metres from the box's near to its far side

  // Covers `distance` metres ahead of the camera, seen along `sunDirection`.
  static ShadowBox Around(const Vector3& cameraPosition, const Vector3& cameraForward, const Vector3& sunDirection,
                          float distance);
  // Whether any part of the world box lies inside.
  bool Reaches(const Bounds& worldBounds) const;
};

}  // namespace engine
