/*
 * Keeps enabled cameras listed with the current RenderPipeline and converts points and rays
 * between world, viewport and screen space. Nothing is cached: each call works from the transform,
 * the lens fields and the present screen size, so a change to any of them shows at once. Screen
 * conversions pass through viewport space. The way back into the world passes through
 * CameraSpacePoint, which undoes the lens before the camera's rotation and position are applied.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/render_pipeline.h"
#include "engine/render/screen.h"

namespace engine {

Camera* Camera::main() {
  auto* pipeline = RenderPipeline::TryCurrent();
  if (!pipeline) return nullptr;
  for (Camera* c : pipeline->cameras()) {
    if (c->CompareTag("MainCamera")) return c;
  }
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  auto* pipeline = RenderPipeline::TryCurrent();
  if (!pipeline) return {};
  std::vector<Camera*> out = pipeline->cameras();
  // Sorts a copy, so the pipeline's own list keeps its order; the stable sort leaves cameras of
  // equal depth in that order.
  std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return out;
}

void Camera::OnEnable() { RenderPipeline::Current().Register(this); }
void Camera::OnDisable() {
  // A camera may be disabled when no pipeline is left, so this asks with TryCurrent, unlike
  // OnEnable.
  if (auto* p = RenderPipeline::TryCurrent()) p->Unregister(this);
}

Rect Camera::pixelRect() const {
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}
// Rounds to the nearest pixel, so 640.5 gives 641, and never returns 0 even for an empty rect.
int Camera::pixelWidth() const { return std::max(1, static_cast<int>(pixelRect().width + 0.5f)); }
int Camera::pixelHeight() const { return std::max(1, static_cast<int>(pixelRect().height + 0.5f)); }
float Camera::aspect() const {
  Rect r = pixelRect();
  return r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  // Rotation and position only: scaling a camera's object does not scale what it sees.
  const Transform& t = transform();
  Matrix4x4 camToWorld = glm::translate(Matrix4x4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
  return glm::inverse(camToWorld);
}

Matrix4x4 Camera::projectionMatrix() const {
  // Camera space looks along +z (left-handed), which the LH projections map to GL clip space.
  if (orthographic) {
    float h = orthographicSize, w = orthographicSize * aspect();
    return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return glm::perspectiveLH_NO(fieldOfView * Mathf::Deg2Rad, aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  Vector3 cam = Vector3(worldToCameraMatrix() * Vector4(world, 1.0f));
  if (orthographic) {
    float h = orthographicSize, w = orthographicSize * aspect();
    return {(cam.x / w + 1.0f) * 0.5f, (cam.y / h + 1.0f) * 0.5f, cam.z};
  }
  float tanHalf = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
  // Points behind the camera mirror like a real projection does; z tells them apart.
  float z = std::fabs(cam.z) < 1e-6f ? 1e-6f : cam.z;
  // At 60 degrees tanHalf is about 0.577, so a point 10 ahead and 5.77 up has ny = 1 and lands on
  // the top edge, viewport y = 1.
  float nx = cam.x / (z * tanHalf * aspect());
  float ny = cam.y / (z * tanHalf);
  return {(nx + 1.0f) * 0.5f, (ny + 1.0f) * 0.5f, cam.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
  Rect r = pixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}
Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
  Rect r = pixelRect();
  return {(s.x - r.x) / r.width, (s.y - r.y) / r.height, s.z};
}
Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::CameraSpacePoint(const Vector3& v) const {
  float nx = v.x * 2.0f - 1.0f, ny = v.y * 2.0f - 1.0f;
  if (orthographic) return {nx * orthographicSize * aspect(), ny * orthographicSize, 0.0f};
  float tanHalf = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
  return {nx * tanHalf * aspect(), ny * tanHalf, 1.0f};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
  Vector3 p = CameraSpacePoint(v);
  // In perspective p has z = 1, so scaling by v.z reaches that depth; a z of 0 gives the camera's
  // own position for every viewport point.
  Vector3 cam = orthographic ? Vector3(p.x, p.y, v.z) : p * v.z;
  const Transform& t = transform();
  return t.position() + t.rotation() * cam;
}
Vector3 Camera::ScreenToWorldPoint(const Vector3& s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

Ray Camera::ViewportPointToRay(const Vector3& v) const {
  const Transform& t = transform();
  Vector3 p = CameraSpacePoint(v);
  if (orthographic) {
    return Ray(t.position() + t.rotation() * Vector3(p.x, p.y, nearClipPlane), t.forward());
  }
  Vector3 dir = t.rotation() * p;
  // Because p has z = 1, this start lies on the near plane across the whole view, not at an equal
  // distance from the camera.
  return Ray(t.position() + dir * nearClipPlane, dir);
}
Ray Camera::ScreenPointToRay(const Vector3& s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

}  // namespace engine
