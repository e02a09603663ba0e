// The HUD beside the real camera rig.
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "match/ball_physics.h"
#include "match/view/uigb_controller.h"
#include "test_match_view.h"
#include "tests/match/camera_rig_fixture.h"

using namespace golf;

namespace {

class HudCameraTest : public golf::testing::CameraRigTest {
 protected:
  bool HintShown() const { return hud.hud->antsImage->gameObject().activeSelf(); }
  MatchHudLayout hud = golf::testing::ScreenHud(you.player);
};

TEST_F(HudCameraTest, AStoppedBallShowsTheHintOnlyUnderTheBallCameraWhileShotsArePossible) {
  hud.hud->SetIsDraggingEnabled(true);
  runner.Frame();
  ASSERT_EQ(controller->CurrentCameraType(), CameraType::FinishCamera);
  you.player->BallPhysics->BallStopped(engine::Vector3(0));
  EXPECT_FALSE(HintShown());

  controller->SwitchCamera(CameraType::BallCamera, 0);
  runner.Frame();
  you.player->BallPhysics->BallStopped(engine::Vector3(0));
  EXPECT_TRUE(HintShown());

  // The hole is over: a ball that stops now (in the cup) gets no hint.
  hud.hud->HideAntsHint();
  hud.hud->SetIsDraggingEnabled(false);
  you.player->BallPhysics->BallStopped(engine::Vector3(0));
  EXPECT_FALSE(HintShown());
}

}  // namespace
