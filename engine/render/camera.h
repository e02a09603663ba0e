#pragma once
// Cameras: projection, culling mask and the conversions between world, screen (pixels, origin
// bottom-left) and viewport (0..1, origin bottom-left) spaces. A converted point's z is the
// distance in world units in front of the camera.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/math.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Behaviour {
 public:
  // The first enabled camera whose object carries the tag "MainCamera"; null when none.
  static Camera* main();
  // Enabled cameras in drawing order (by depth, then by creation).
  static std::vector<Camera*> allCameras();

  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the vertical size
  LayerMask cullingMask = LayerMask::Everything();
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  float depth = 0.0f;
  Rect rect{0, 0, 1, 1};  // normalised viewport rectangle on the screen

  int pixelWidth() const;
  int pixelHeight() const;
  Rect pixelRect() const;
  float aspect() const;

  Matrix4x4 worldToCameraMatrix() const;
  // OpenGL clip space (x right, y up, depth -1..1).
  Matrix4x4 projectionMatrix() const;

  Vector3 WorldToViewportPoint(const Vector3& world) const;
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 ScreenToViewportPoint(const Vector3& screen) const;
  Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
  Ray ViewportPointToRay(const Vector3& viewport) const;
  Ray ScreenPointToRay(const Vector3& screen) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  // Camera-space direction (z = 1) through a viewport point, or the offset for orthographic.
  Vector3 CameraSpacePoint(const Vector3& viewport) const;
};

}  // namespace engine
