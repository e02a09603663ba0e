// Pictures of a real match in each setting's scene with its HUD, played by the input driver: the
// hole at the start (go label, hint ring), while aiming (tension and aim lines, knob) and with the
// standings table after the hole. They are written to the build folder for a person to look at;
// the checks below hold what must be visible in any of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "common/common_utils.h"
#include "content/bot/bot_shot_planner.h"
#include "engine/render/camera.h"
#include "engine/render/game_host.h"
#include "engine/render/line_renderer.h"
#include "engine/render/screen.h"
#include "engine/ui/image.h"
#include "engine/ui/localization.h"
#include "match/view/pre_result_table.h"
#include "scene_match.h"
#include "tests/support/picture_host.h"

namespace golf::testing {
namespace {

using engine::Color;
using engine::Vector2;

class EnvironmentMatchPictureTest : public ::testing::Test,
                                    public SceneMatch,
                                    public ::testing::WithParamInterface<SettingType> {
 protected:
  void SetUp() override {
    std::string error;
    host = CreatePictureHost(runner.engine(), 1280, 720, error);
    if (!host) GTEST_SKIP() << error;
    engine::LocalizationManager::LoadFromResources("localization/");
    engine::LocalizationManager::SetCurrentLanguage("English");
    std::filesystem::create_directories(GOLF_SCREENSHOT_DIR);
  }
  void TearDown() override {
    host.reset();
    engine::LocalizationManager::Clear();
  }

  engine::PixelBuffer Picture(const std::string& what) {
    engine::PixelBuffer picture = host->RenderFrame();
    const std::string path = std::string(GOLF_SCREENSHOT_DIR) + "/" + CommonUtils::GetName(GetParam()) + "_hud_" + what + ".png";
    EXPECT_TRUE(picture.WritePng(path)) << path;
    return picture;
  }
  std::unique_ptr<engine::GameHost> host;
};

TEST_P(EnvironmentMatchPictureTest, AHoleAtTheStartWhileAimingAndWithTheStandings) {
  // The bot's shots hole out in a few strokes, so the pictures come quickly.
  planner = BotShotPlanner::ForMatch(*controller);
  ASSERT_TRUE(Start(GetParam(), GameMode::Classic));
  // Slow shots, so there is time to look while aiming.
  driver->thinkTime = 0.5f;
  driver->dragFrames = 20;
  UIGBController& ui = *hud.hud;

  runner.Advance(0.35);
  ASSERT_TRUE(ui.antsImage->gameObject().activeSelf());
  const engine::PixelBuffer start = Picture("start");
  // The ring's bright dashes sit around the ball.
  EXPECT_GT(BrightestNear(start, ui.BallScreenPosition() + Vector2(28, 0), 5), 0.85f);

  ASSERT_TRUE(runner.RunUntil([&] { return ui.NowDragging() && ui.CurrentTension() > ui.tensionDeadZone + 0.1f; },
                              60 * 5));
  const engine::PixelBuffer aiming = Picture("aiming");
  const engine::LineRenderer& aim = *ui.aimLineRenderer;
  ASSERT_EQ(aim.positionCount(), ui.pointsCount);
  const Vector2 aimMiddle(engine::Camera::main()->WorldToScreenPoint(aim.GetPosition(aim.positionCount() / 2)));
  EXPECT_GT(BrightestNear(aiming, aimMiddle, 3), 0.6f);

  ASSERT_TRUE(runner.RunUntil([&] { return controller->State() != GameState::InProgress; }, 60 * 60));
  runner.Advance(1.5);
  ASSERT_TRUE(hud.table->playerGrid->activeSelf());
  const engine::PixelBuffer standings = Picture("standings");
  // The table's dark panel covers the middle of the screen.
  const Color middle = standings.GetPixel(640, 400);
  EXPECT_LT(std::max({middle.r, middle.g, middle.b}), 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Settings, EnvironmentMatchPictureTest, ::testing::ValuesIn(MatchContent::PlayableSettings),
                         [](const auto& info) { return CommonUtils::GetName(info.param); });

}  // namespace
}  // namespace golf::testing
