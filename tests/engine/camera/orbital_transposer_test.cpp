/*
 * Orbits a virtual camera around a target in headless frames and checks the heading on XAxis and
 * the position the brain shows. The fixture leaves a settled camera at heading 0. Each test then
 * writes the heading, the input or the recentring settings and runs frames, because their effect
 * shows only after a frame. Headings wrap at 180 degrees, so distances between them go through
 * Mathf::DeltaAngle.
 */
#include "engine/camera/orbital_transposer.h"

#include <cmath>

#include "camera_fixture.h"

namespace engine::testing_camera {
namespace {

class OrbitTest : public CameraTest {
 protected:
  void SetUp() override {
    CameraTest::SetUp();
    vcam = MakeVcam("Orbit", {0, 0, 0});
    orbit = vcam->gameObject().AddComponent<OrbitalTransposer>();
    orbit->FollowOffset = {0, 0, -4};
    // Without damping the camera reaches its orbit position within one frame, so positions can be
    // compared exactly.
    orbit->Damping = Vector3(0);
    orbit->XAxis.MaxSpeed = 90;
    vcam->Follow = target;
    runner.Frame();
  }
  VirtualCamera* vcam = nullptr;
  OrbitalTransposer* orbit = nullptr;
};

TEST_F(OrbitTest, InputAxisTurnsTheHeadingAtMaxSpeed) {
  EXPECT_TRUE(Near(Shown(), {0, 0, -4})) << "heading 0 is behind the target";
  struct Case {
    float input;
    int frames;
    float heading;
  };
  // Expected heading is the input, limited to 1, times 90 degrees a second at 60 frames a second:
  // 0.5 * 90 * 1 s = 45.
  const Case cases[] = {
      {0.5f, 60, 45.0f},
      {2.0f, 60, 90.0f},    // counts as full input
      {-1.0f, 180, 90.0f},  // -270 wraps round to +90
      {0.0f, 60, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    orbit->XAxis.Value = 0;
    orbit->XAxis.InputAxisValue = c.input;
    runner.Frames(c.frames);
    // One more frame without input shows that the heading stops with the input instead of coasting
    // on.
    orbit->XAxis.InputAxisValue = 0;
    runner.Frame();
    EXPECT_NEAR(orbit->XAxis.Value, c.heading, 0.01f);
  }
  EXPECT_TRUE(Near(Shown(), {0, 0, -4}));
  orbit->XAxis.Value = 90;
  runner.Frame();
  EXPECT_TRUE(Near(Shown(), {-4, 0, 0}))
      << "a quarter turn to the right puts the camera on the target's left";
  orbit->XAxis.Value = 270;
  runner.Frame();
  EXPECT_FLOAT_EQ(orbit->XAxis.Value, -90.0f) << "headings written out of range wrap";
}

TEST_F(OrbitTest, RecentresTheShortWayToTheTargetsFacingAfterTheWait) {
  struct Case {
    const char* what;
    BindingMode binding;
    float targetYaw;
    float heading;
    float centre;
  };
  const Case cases[] = {
      {"locked: 0 is the target's facing", BindingMode::LockToTargetWithWorldUp, 90.0f, 120.0f, 0.0f},
      {"world: the target's yaw", BindingMode::WorldSpace, 90.0f, -60.0f, 90.0f},
      {"across 180", BindingMode::WorldSpace, 170.0f, -170.0f, 170.0f},
  };
  orbit->RecenterToTargetHeading = {};
  orbit->RecenterToTargetHeading.Enabled = true;
  orbit->RecenterToTargetHeading.WaitTime = 0.5f;
  orbit->RecenterToTargetHeading.RecenteringTime = 1.0f;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    orbit->Binding = c.binding;
    target->SetEulerAngles({0, c.targetYaw, 0});
    orbit->XAxis.Value = c.heading;
    orbit->XAxis.InputAxisValue = 1e-6f;  // a touch of input restarts the wait
    runner.Frame();
    orbit->XAxis.InputAxisValue = 0;
    // Read after the frame, since the touch of input may already have moved the heading a little.
    const float start = orbit->XAxis.Value;
    runner.Advance(0.4);
    EXPECT_FLOAT_EQ(orbit->XAxis.Value, start) << "still waiting";

    float gap = std::fabs(Mathf::DeltaAngle(orbit->XAxis.Value, c.centre));
    const float initialGap = gap;
    // 66 frames are 1.1 s: the 0.1 s left of the wait plus 1 s of recentring.
    for (int i = 0; i < 66; ++i) {  // the rest of the wait and the recentring time
      runner.Frame();
      float now = std::fabs(Mathf::DeltaAngle(orbit->XAxis.Value, c.centre));
      ASSERT_LE(now, gap + 1e-4f) << "always closing in, the short way";
      gap = now;
    }
    EXPECT_LE(gap, initialGap * 0.011f) << "one recentring time leaves 1 % of the way";
  }
}

TEST_F(OrbitTest, SwitchedOffOrSteeredRecentringHoldsTheHeading) {
  auto& recentring = orbit->RecenterToTargetHeading;
  recentring.WaitTime = 0;
  recentring.RecenteringTime = 1;
  orbit->XAxis.Value = 100;
  runner.Advance(2.0);
  EXPECT_FLOAT_EQ(orbit->XAxis.Value, 100.0f) << "off by default";

  recentring.Enabled = true;
  orbit->XAxis.InputAxisValue = 0.1f;  // 9 degrees a second
  runner.Frames(60);
  EXPECT_NEAR(orbit->XAxis.Value, 109.0f, 0.01f) << "input wins over recentring";

  orbit->XAxis.InputAxisValue = 0;
  runner.Frames(30);
  float midway = orbit->XAxis.Value;
  // If 1 % is left after 1 s, an exponential approach leaves about a tenth after half of it: 109
  // becomes roughly 11.
  EXPECT_LT(midway, 20.0f);
  recentring.Enabled = false;  // a press switches it off mid-way
  runner.Frames(30);
  EXPECT_FLOAT_EQ(orbit->XAxis.Value, midway);
}

}  // namespace
}  // namespace engine::testing_camera
