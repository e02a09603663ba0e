// The environment scenes as a match uses them: their HUD aims with the hole's camera rig and the
// input driver plays shots through it.
#include <gtest/gtest.h>

#include "common/common_utils.h"
#include "engine/render/camera.h"
#include "match/ball_physics.h"
#include "match/view/camera_controller.h"
#include "match/view/game_window_holder.h"
#include "match/view/pre_result_table.h"
#include "scene_match.h"

namespace golf::testing {
namespace {

class EnvironmentMatchTest : public ::testing::Test,
                             public SceneMatch,
                             public ::testing::WithParamInterface<SettingType> {};

TEST_P(EnvironmentMatchTest, TheDriverPlaysShotsThroughTheScenesHudSeenByTheHolesCamera) {
  planner = AimAtTheCup();
  ASSERT_TRUE(Start(GetParam(), GameMode::Classic));
  ASSERT_NE(driver, nullptr);
  UIGBController& ui = *hud.hud;
  EXPECT_EQ(UIGBController::DoesInstanceExist(), &ui);
  EXPECT_EQ(GameWindowHolder::DoesInstanceExist(), hud.windows);
  EXPECT_EQ(hud.windows->PreResultTable(), hud.table);
  EXPECT_EQ(ui.you.get(), controller->You());
  EXPECT_TRUE(ui.IsDraggingEnabled());
  // The HUD aims with the scene's main camera, which the hole's ball camera drives.
  CameraController* cameras = CameraController::DoesInstanceExist();
  ASSERT_NE(cameras, nullptr);
  EXPECT_EQ(cameras->MainCamera(), engine::Camera::main());
  EXPECT_EQ(cameras->CurrentCameraType(), CameraType::BallCamera);
  Player& you = *controller->You();
  runner.Frame();
  const engine::Vector3 seen = engine::Camera::main()->WorldToViewportPoint(you.BallPhysics->transform().position());
  EXPECT_GT(seen.z, 0) << "the ball lies ahead of the camera";
  EXPECT_NEAR(seen.x, 0.5f, 0.2f);

  // Shots land: the strokes count up, each one a release of the driver.
  ASSERT_TRUE(runner.RunUntil(
      [&] { return you.Turns() >= 2 || controller->State() != GameState::InProgress; }, 60 * 60));
  EXPECT_GE(driver->ShotsReleased(), 1);
  EXPECT_EQ(you.Turns(), driver->ShotsReleased());
}

INSTANTIATE_TEST_SUITE_P(Settings, EnvironmentMatchTest,
                         ::testing::ValuesIn(MatchContent::PlayableSettings),
                         [](const auto& info) { return CommonUtils::GetName(info.param); });

}  // namespace
}  // namespace golf::testing
