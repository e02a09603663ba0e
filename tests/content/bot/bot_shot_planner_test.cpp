// The bot's planner playing a real match through the input driver and the scene's HUD: it plans
// each shot in a world of its own beside the running game and holes out every hole in time.
#include "content/bot/bot_shot_planner.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/common_utils.h"
#include "content/holes/hole_library.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "match/ball_physics.h"
#include "tests/content/scenes/scene_match.h"

namespace golf::testing {
namespace {

class BotShotPlannerMatchTest : public ::testing::Test,
                             public SceneMatch, public ::testing::WithParamInterface<SettingType> {};

// Each match draws three of the setting's holes.
TEST_P(BotShotPlannerMatchTest, TheDriverHolesOutEveryHoleOfAClassicMatchInTime) {
  planner = BotShotPlanner::ForMatch(*controller);
  std::vector<PlayerHoleResult> holes;
  auto finished = controller->PlayerHoleFinished.Subscribe([&](const PlayerHoleResult& r) { holes.push_back(r); });
  ASSERT_TRUE(Start(GetParam(), GameMode::Classic));
  for (int hole = 0; hole < GameController::CourseLevelsCount; ++hole) {
    SCOPED_TRACE("hole " + std::to_string(hole));
    ASSERT_TRUE(WaitFor(GameState::InProgress));
    const std::string name = controller->CurrentCourse()->CurrentLevel().LevelName();
    ASSERT_TRUE(runner.RunUntil([&] { return controller->State() != GameState::InProgress; }, 60 * 90)) << name;
    ASSERT_EQ(holes.size(), static_cast<size_t>(hole + 1));
    EXPECT_FALSE(holes.back().timeIsUp) << name;
    EXPECT_LE(holes.back().strokes, 5) << name;
  }
  // Every stroke was one of the driver's drags through the HUD.
  EXPECT_EQ(driver->ShotsReleased(), holes[0].strokes + holes[1].strokes + holes[2].strokes);
  finished.Dispose();
}

INSTANTIATE_TEST_SUITE_P(Settings, BotShotPlannerMatchTest, ::testing::ValuesIn(MatchContent::PlayableSettings),
                         [](const auto& info) { return CommonUtils::GetName(info.param); });

// Planning sets the game aside and gives it back as it was: same engine, same objects, same time.
TEST(BotShotPlannerTest, PlanningLeavesTheRunningGameAsItWas) {
  engine::HeadlessRunner game;
  const auto hole = HoleLibrary::Load(SettingType::Winterland).front();
  auto* ballObject = engine::GameObject::Create("Ball");
  ballObject->transform().SetPosition(hole->startPositions[0] + engine::Vector3(0, 0.1f, 0));
  BallPhysics* ball = ballObject->AddComponent<BallPhysics>();
  game.Frames(2);
  const int64_t frame = engine::Time::frameCount();
  const auto shot = BotShotPlanner::For(hole)(*ball);
  ASSERT_TRUE(shot.has_value());
  EXPECT_NEAR(engine::Magnitude(shot->direction), 1.0f, 1e-4f);
  EXPECT_GT(shot->tension, 0.0f);
  EXPECT_EQ(engine::Engine::TryCurrent(), &game.engine());
  EXPECT_EQ(engine::Time::frameCount(), frame);
  EXPECT_EQ(engine::GameObject::Find("Ball"), ballObject);
}

}  // namespace
}  // namespace golf::testing
