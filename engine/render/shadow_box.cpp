/*
 * Builds an orthographic view along the sun around a stretch ahead of the camera, then tests world
 * boxes against it in clip space.
 */
#include "engine/render/shadow_box.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace engine {

ShadowBox ShadowBox::Around(const Vector3& cameraPosition, const Vector3& cameraForward, const Vector3& sunDirection,
                            float distance) {
  const float reach = distance * 0.5f;
  const Vector3 center = cameraPosition + cameraForward * reach;
  const Quaternion rot =
      Quaternions::LookRotation(sunDirection, std::fabs(sunDirection.y) > 0.99f ? Vectors::forward : Vectors::up);
  // For a distance of 40, reach is 20: the centre lies 20 ahead, the view is 40 wide, and the eye
  // sits 40 back with the far plane at 80.
  const Matrix4x4 lightToWorld = glm::translate(Matrix4x4(1.0f), center - sunDirection * reach * 2.0f) * glm::mat4_cast(rot);
  const float nearPlane = 0.1f, farPlane = reach * 4.0f;
  ShadowBox box;
  box.lightViewProj = glm::orthoLH_NO(-reach, reach, -reach, reach, nearPlane, farPlane) * glm::inverse(lightToWorld);
  box.depthSpan = farPlane - nearPlane;
  return box;
}

bool ShadowBox::Reaches(const Bounds& worldBounds) const {
  // The view is orthographic: the corners' clip coordinates need no divide.
  Vector3 lo(1e30f), hi(-1e30f);
  for (int corner = 0; corner < 8; ++corner) {
    // The three low bits pick the signs: corner 5 is (+, -, +).
    const Vector3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f, (corner & 4) ? 1.0f : -1.0f);
    const Vector3 p(lightViewProj * Vector4(worldBounds.center + worldBounds.extents * sign, 1.0f));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // The corners' enclosing range is tested per axis, so a tilted box just outside may pass.
  return hi.x >= -1.0f && lo.x <= 1.0f && hi.y >= -1.0f && lo.y <= 1.0f && hi.z >= -1.0f && lo.z <= 1.0f;
}

}  // namespace engine
