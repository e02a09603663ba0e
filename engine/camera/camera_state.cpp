/*
 * Mixes position, rotation and field of view separately by one shared t, where 0 gives from and 1
 * gives to.
 */
#include "engine/camera/camera_state.h"

namespace engine {

CameraState Interpolate(const CameraState& from, const CameraState& to, float t) {
  CameraState s;
  s.Position = Lerp(from.Position, to.Position, t);
  s.Rotation = Quaternions::Slerp(from.Rotation, to.Rotation, t);
  s.Lens.FieldOfView = Mathf::Lerp(from.Lens.FieldOfView, to.Lens.FieldOfView, t);
  return s;
}

}  // namespace engine
