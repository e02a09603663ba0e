/*
 * Checks how a camera converts between world, viewport and screen coordinates, how it builds rays,
 * and which camera counts as the main one. Expected values come from the geometry of a 1280 by 720
 * screen, or from converting a point there and back in both projections. Viewport coordinates run
 * from 0 to 1 across the camera's rectangle, screen coordinates are pixels, and z carries the
 * distance in front of the camera.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"

using namespace engine;

namespace {

// The camera stands off the origin and looks along +z, so (1, 2, 0) lies 10 units straight ahead
// and a conversion that ignored the position would fail.
class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetResolution(1280, 720);
    auto* go = GameObject::Create("Cam");
    go->tag = "MainCamera";
    go->transform().SetPosition({1, 2, -10});
    cam = go->AddComponent<Camera>();
  }
  HeadlessRunner runner;
  Camera* cam = nullptr;
};

void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCamera) {
  auto* other = GameObject::Create("Other")->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), cam);
  cam->SetEnabled(false);
  // The other camera is enabled but untagged, so it does not step in; it becomes main only once it
  // gets the tag.
  EXPECT_EQ(Camera::main(), nullptr);
  other->gameObject().tag = "MainCamera";
  EXPECT_EQ(Camera::main(), other);
}

TEST_F(CameraTest, WorldPointsMapToViewportAndScreen) {
  // Straight ahead is the centre; z is the distance in front.
  ExpectNear(cam->WorldToViewportPoint({1, 2, 0}), {0.5f, 0.5f, 10});
  ExpectNear(cam->WorldToScreenPoint({1, 2, 0}), {640, 360, 10});
  // At 60 degrees vertical field of view the top edge at distance d is d * tan(30).
  float top = 10 * std::tan(30 * Mathf::Deg2Rad);
  ExpectNear(cam->WorldToViewportPoint({1, 2 + top, 0}), {0.5f, 1.0f, 10});
  // Half the view's width is half its height times the aspect ratio: 5.77 * 1280 / 720 is about
  // 10.26 at distance 10.
  float right = top * 1280.0f / 720.0f;
  ExpectNear(cam->WorldToViewportPoint({1 + right, 2, 0}), {1.0f, 0.5f, 10});
}

TEST_F(CameraTest, ConversionsRoundTripAcrossProjections) {
  const Vector3 points[] = {{0, 0, 3}, {5, -1, 20}, {-3, 4, 7.5f}, {1, 2, 100}};
  for (bool ortho : {false, true}) {
    cam->orthographic = ortho;
    cam->transform().SetRotation(Quaternions::Euler(20, 35, 0));
    for (const auto& p : points) {
      SCOPED_TRACE(testing::Message() << "ortho=" << ortho << " p=" << p.x << "," << p.y << "," << p.z);
      // The way back works because the converted point keeps its depth in z; x and y alone would
      // only fix a ray.
      ExpectNear(cam->ViewportToWorldPoint(cam->WorldToViewportPoint(p)), p, 2e-3f);
      ExpectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p)), p, 2e-3f);
    }
  }
}

TEST_F(CameraTest, RaysPassThroughTheConvertedPoints) {
  cam->transform().SetRotation(Quaternions::Euler(30, -15, 0));
  const Vector3 viewports[] = {{0.5f, 0.5f, 0}, {0, 0, 0}, {1, 1, 0}, {0.2f, 0.8f, 0}};
  for (bool ortho : {false, true}) {
    cam->orthographic = ortho;
    for (const auto& v : viewports) {
      Ray ray = cam->ViewportPointToRay(v);
      // Every point of the ray must project to the viewport position it started from, so the
      // distance of 12 is arbitrary.
      Vector3 onRay = ray.GetPoint(12.0f);
      Vector3 back = cam->WorldToViewportPoint(onRay);
      EXPECT_NEAR(back.x, v.x, 1e-3f);
      EXPECT_NEAR(back.y, v.y, 1e-3f);
      EXPECT_NEAR(Magnitude(ray.direction), 1.0f, 1e-5f);
    }
  }
  // Screen rays are viewport rays of the same point.
  Ray a = cam->ScreenPointToRay({320, 180, 0});
  // 320 / 1280 and 180 / 720 are both 0.25.
  Ray b = cam->ViewportPointToRay({0.25f, 0.25f, 0});
  ExpectNear(a.origin, b.origin);
  ExpectNear(a.direction, b.direction);
}

TEST_F(CameraTest, ViewportRectOffsetsScreenPoints) {
  // The camera now fills the right half, 640 pixels wide from x = 640, so its centre lies at 640 +
  // 320 = 960.
  cam->rect = {0.5f, 0, 0.5f, 1};
  ExpectNear(cam->WorldToScreenPoint({1, 2, 0}), {960, 360, 10});
  // Pixel 640 is the left edge of that half, hence viewport x = 0; z passes through unchanged.
  ExpectNear(cam->ScreenToViewportPoint({640, 0, 1}), {0, 0, 1});
}

}  // namespace
