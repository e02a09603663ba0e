#include "match/view/shot_input_driver.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_button.h"
#include "match/ball_physics.h"
#include "tests/match/test_course.h"
#include "test_match_view.h"
#include "tests/match/test_player.h"

using namespace golf;
using golf::testing::TestCourse;
using engine::Vector2;
using engine::Vector3;

namespace {

// Counts the player's ball entering the cup's finish volume, which ends a hole in the match.
struct CupProbe : engine::Behaviour {
  int entered = 0;
  void OnTriggerEnter(engine::Collider& other) override {
    if (other.CompareTag("PlayerBall")) ++entered;
  }
};

class ShotInputDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    course.PlaceBall(ballStart);
    hits = course.ball->BallHitted.Subscribe([this](Vector3, Vector3 direction) { shots.push_back(direction); });
    cupProbe = course.finish->AddComponent<CupProbe>();
    driver = engine::GameObject::Create("Driver")->AddComponent<ShotInputDriver>();
    driver->hud = hud.hud;
    driver->planner = ShotInputDriver::AimAt(cup);
    runner.Frames(2);
  }
  void TearDown() override { hits.Dispose(); }

  engine::HeadlessRunner runner;
  TestCourse course;
  Vector3 ballStart = course.Tee(TestCourse::CupLane + 1.5f, 10);
  Vector3 cup{TestCourse::CupLane, 0, TestCourse::CupZ};
  golf::testing::TestPlayer you{*course.ball};
  engine::Camera* camera = golf::testing::MakeBallCamera(ballStart);
  MatchHudLayout hud = golf::testing::ScreenHud(you.player);
  ShotInputDriver* driver = nullptr;
  CupProbe* cupProbe = nullptr;
  std::vector<Vector3> shots;
  engine::Subscription hits;
};

TEST_F(ShotInputDriverTest, PressesNearTheBallAndDragsBackForTheShotItWants) {
  const Vector3 ball = course.ball->transform().position();
  const Vector2 ballOnScreen(camera->WorldToScreenPoint(ball));
  struct Case {
    Vector3 direction;
    float tension;
  };
  // Shots away from the camera drag down the screen, shots towards it up.
  const Case cases[] = {{{0, 0, 1}, 0.5f}, {{1, 0, 1}, 0.35f}, {{-0.3f, 0, 1}, 0.9f}, {{0.2f, 0, -1}, 0.6f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tension);
    const auto drag = ShotInputDriver::PlanDrag(*camera, *hud.hud, ball, {c.direction, c.tension});
    ASSERT_TRUE(drag.has_value());
    EXPECT_EQ(drag->release.y < drag->press.y, c.direction.z > 0);
    EXPECT_LT(engine::Distance(drag->press, ballOnScreen), 0.1f * 1280);
    const Vector2 pressViewport(camera->ScreenToViewportPoint(Vector3(drag->press, 0)));
    const Vector2 releaseViewport(camera->ScreenToViewportPoint(Vector3(drag->release, 0)));
    EXPECT_NEAR(engine::Distance(pressViewport, releaseViewport) / hud.hud->maxTension, c.tension, 1e-4f);
  }
  // A ball the camera does not see cannot be aimed.
  const Vector3 behindCamera = camera->transform().position() - camera->transform().forward() * 5.0f;
  EXPECT_FALSE(ShotInputDriver::PlanDrag(*camera, *hud.hud, behindCamera, {{0, 0, 1}, 0.5f}).has_value());
}

// A press that would land on the pause button opens the pause popup instead of aiming.
TEST_F(ShotInputDriverTest, NeverPressesOnAButtonAboveTheAimingSurface) {
  const Vector3 ball = course.ball->transform().position();
  const ShotInputDriver::Shot shot{{0.2f, 0, -1}, 0.6f};
  const auto free = ShotInputDriver::PlanDrag(*camera, *hud.hud, ball, shot);
  ASSERT_TRUE(free.has_value());
  // The button moves onto the press the driver would have made.
  auto& button = *hud.pauseButton->gameObject().GetComponent<engine::RectTransform>();
  button.anchorMin = button.anchorMax = Vector2(0);
  button.anchoredPosition = free->press;
  runner.Frame();
  const auto around = ShotInputDriver::PlanDrag(*camera, *hud.hud, ball, shot);
  ASSERT_TRUE(around.has_value());
  EXPECT_GT(engine::Distance(around->press, free->press), button.sizeDelta.x / 2);
  EXPECT_NEAR(engine::Distance(Vector2(camera->ScreenToViewportPoint(Vector3(around->press, 0))),
                               Vector2(camera->ScreenToViewportPoint(Vector3(around->release, 0)))) /
                  hud.hud->maxTension,
              shot.tension, 1e-4f);
}

TEST_F(ShotInputDriverTest, PlaysTheHoleThroughTheAimingSurfaceUntilTheBallReachesTheCup) {
  hud.hud->SetIsDraggingEnabled(true);
  ASSERT_TRUE(runner.RunUntil([&] { return cupProbe->entered > 0; }, 60 * 60));
  ASSERT_FALSE(shots.empty());
  EXPECT_LE(shots.size(), 3u);
  EXPECT_EQ(driver->ShotsReleased(), static_cast<int>(shots.size()));
  // The first shot went where the driver aimed: from the tee at the cup.
  Vector3 aimed = cup - ballStart;
  aimed.y = 0;
  EXPECT_LT(engine::Angle(shots.front(), engine::Normalized(aimed)), 1.0f);

  // With shots off (the hole is over) the driver waits.
  hud.hud->SetIsDraggingEnabled(false);
  ASSERT_TRUE(runner.RunUntil([&] { return !course.ball->IsMoving() && !driver->Busy(); }, 2000));
  const int released = driver->ShotsReleased();
  runner.Advance(2);
  EXPECT_EQ(driver->ShotsReleased(), released);
}

}  // namespace
