#pragma once
// What a virtual camera asks of the real camera: where it stands, where it looks, how wide.
#include "engine/core/math.h"

namespace engine {

struct LensSettings {
  float FieldOfView = 60.0f;  // vertical, degrees
};

struct CameraState {
  Vector3 Position{0};
  Quaternion Rotation{1, 0, 0, 0};
  LensSettings Lens;
};

// Position along a straight line, rotation along the shortest arc, lens linearly.
CameraState Interpolate(const CameraState& from, const CameraState& to, float t);

}  // namespace engine
