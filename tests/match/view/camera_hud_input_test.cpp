// The cameras read the scene's HUD as their aiming input when nobody hands them another.
#include <gtest/gtest.h>

#include "match/view/uigb_controller.h"
#include "test_match_view.h"
#include "tests/match/camera_rig_fixture.h"

namespace golf::testing {
namespace {

class CameraHudInputTest : public CameraRigTest {
 protected:
  CameraHudInputTest() { withFakeAimInput = false; }
  MatchHudLayout hud = golf::testing::ScreenHud(you.player);
};

TEST_F(CameraHudInputTest, TheHudsAimingSurfaceAndDragSwitchReachTheCameras) {
  controller->SwitchCamera(CameraType::BallCamera, 0);
  runner.Frame();

  // Aiming switched on through the HUD: recentring stops so the view holds still.
  BallOrbit().RecenterToTargetHeading.Enabled = true;
  hud.hud->SetNowDragging(true);
  EXPECT_FALSE(BallOrbit().RecenterToTargetHeading.Enabled);
  hud.hud->SetNowDragging(false);

  // The aiming surface covers the screen here: a press on it never swings the ball camera.
  BallOrbit().XAxis.Value = 0;
  Press(0.5f, 0.8f);
  ASSERT_TRUE(hud.hud->CursorOverBall());
  EXPECT_FALSE(controller->CameraRotationAllowed());
  DragTo(0.5f, 0.8f, 0.2f, 0.8f, 10);
  EXPECT_FLOAT_EQ(BallOrbit().XAxis.Value, 0.0f);
  Release();
}

}  // namespace
}  // namespace golf::testing
