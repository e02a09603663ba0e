/*
 * Drives the HUD controller on a headless engine with injected pointer input and checks shots,
 * tension, lines, labels and canvas setup. The fixture places a ball on a test course, records the
 * direction of each hit and works in viewport coordinates from 0 to 1. A drag is pressed and moved
 * by DragTo, then ended by a release through Pointer or by switching dragging off. Animated values
 * are read after advancing the runner by set times.
 */
#include "match/view/uigb_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/plane.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/localization.h"
#include "engine/ui/text.h"
#include "match/ball_physics.h"
#include "tests/match/test_course.h"
#include "test_match_view.h"
#include "tests/match/test_player.h"

using namespace golf;
using golf::testing::TestCourse;
using golf::testing::TestPlayer;
using engine::Vector2;
using engine::Vector3;

namespace {

// Must match the resolution ScreenHud sets, or injected pixels would land on other viewport
// points.
constexpr float ScreenWidth = 1280, ScreenHeight = 720;

// (0.5, 0.25) becomes pixel (640, 180).
Vector2 Pixels(Vector2 viewport) { return {viewport.x * ScreenWidth, viewport.y * ScreenHeight}; }

class UIGBControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::LocalizationManager::Clear();
    // The label tests compare whole strings, so the terms they use get fixed texts here instead of
    // depending on game data.
    engine::LocalizationManager::AddLanguage(
        "English", {{"Game/LabelGo", "Go!"}, {"Game/LabelGreat", "Great!"}, {"Game/LabelStage", "Hole"},
                    {"Game/LabelHoleIn", "Hole in"}});
    engine::LocalizationManager::SetCurrentLanguage("English");
    course.PlaceBall(ballStart);
    // The callback writes into this fixture, so TearDown disposes the subscription before the
    // fixture is destroyed.
    hits = course.ball->BallHitted.Subscribe([this](Vector3, Vector3 direction) { shots.push_back(direction); });
    runner.Frames(2);
    hud.hud->SetIsDraggingEnabled(true);
  }
  void TearDown() override {
    hits.Dispose();
    engine::LocalizationManager::Clear();
  }

  // One frame with the pointer at a viewport point; button: 1 press, 0 release, -1 unchanged.
  void Pointer(Vector2 viewport, int button = -1) {
    // Input is injected before the frame runs, so that same frame sees it.
    engine::Input::InjectPointerPosition(Pixels(viewport));
    if (button >= 0) engine::Input::InjectMouseButton(0, button == 1);
    runner.Frame();
  }
  // Presses, drags in a few steps and stays at the end for a frame (the HUD reads it there).
  void DragTo(Vector2 from, Vector2 to) {
    // Takes six frames: the press, four steps of a quarter of the way each, and one at rest. The
    // button is still down afterwards, so the caller has to end the drag.
    Pointer(from, 1);
    for (int i = 1; i <= 4; ++i) Pointer(from + (to - from) * (static_cast<float>(i) / 4));
    Pointer(to);
  }
  Vector3 Ball() const { return course.ball->transform().position(); }
  bool HintShown() const { return hud.hud->antsImage->gameObject().activeSelf(); }
  float Scale(const engine::Component& c) const { return c.transform().localScale().x; }
  // The ground direction the HUD should shoot for a pointer at this (already clamped) point.
  Vector3 GroundShot(Vector2 viewport) const {
    // Casts the pointer onto the level plane through the ball. The shot runs from that ground
    // point towards the ball, so pulling back sends the ball forward.
    const engine::Ray ray = camera->ViewportPointToRay(Vector3(viewport, 0));
    const engine::Plane ground(engine::Vectors::up, Ball());
    float enter = 0;
    EXPECT_TRUE(ground.Raycast(ray, enter));
    return engine::Normalized(Ball() - ray.GetPoint(enter));
  }

  // Members are built in this order and depend on it: the player needs the course's ball, the
  // camera needs the start position, and the HUD needs the player.
  engine::HeadlessRunner runner;
  TestCourse course;
  Vector3 ballStart = course.Tee(TestCourse::CupLane, 9);
  TestPlayer you{*course.ball};
  engine::Camera* camera = golf::testing::MakeBallCamera(ballStart);
  MatchHudLayout hud = golf::testing::ScreenHud(you.player);
  std::vector<Vector3> shots;
  engine::Subscription hits;
};

TEST_F(UIGBControllerTest, OnlyADragBeyondTheDeadZoneShoots) {
  // With a drag of the whole screen width for full tension, 384 of 1280 pixels is exactly 0.3.
  hud.hud->maxTension = 1;
  struct Case {
    float releaseX;
    bool shoots;
  };
  // Both drags start at x 0.5. Releasing at 0.8 gives a tension of exactly 0.3, the dead zone
  // itself, which must not shoot; 0.81 gives 0.31 and does.
  const Case cases[] = {{0.8f, false}, {0.81f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.releaseX);
    // The previous case may have moved the ball, so each one starts from the tee again.
    course.PlaceBall(ballStart);
    runner.Frames(2);
    shots.clear();
    DragTo({0.5f, 0.25f}, {c.releaseX, 0.25f});
    if (!c.shoots) {
      // Exact equality proves the case sits on the limit rather than just below it.
      EXPECT_EQ(hud.hud->CurrentTension(), hud.hud->tensionDeadZone);
    }
    Pointer({c.releaseX, 0.25f}, 0);
    EXPECT_EQ(shots.size(), c.shoots ? 1u : 0u);
    EXPECT_EQ(hud.hud->CurrentTension(), 0.0f);
    EXPECT_FALSE(hud.hud->NowDragging());
    // A cancelled drag brings the hint back; a shot leaves it hidden while the ball rolls.
    EXPECT_EQ(HintShown(), !c.shoots);
    EXPECT_EQ(hud.hud->tensionLineRenderer->positionCount(), 0);
    // Waits for the ball to rest, so a shot still rolling cannot disturb the next case.
    ASSERT_TRUE(runner.RunUntil([&] { return !course.ball->IsMoving(); }, 2000));
  }
  // A tap is never a shot.
  shots.clear();
  Pointer({0.5f, 0.25f}, 1);
  Pointer({0.5f, 0.25f}, 0);
  EXPECT_TRUE(shots.empty());
}

TEST_F(UIGBControllerTest, TheGroundPointIsReadBetweenTenAndSixtyPercentOfTheHeightButTheTensionIsNot) {
  struct Case {
    float pointerY;
    float aimedY;
  };
  // Heights beyond the range are clamped for aiming: 0.97 reads as 0.6 and 0.02 as 0.1. The limits
  // themselves pass unchanged.
  const Case cases[] = {{0.97f, 0.6f}, {0.6f, 0.6f}, {0.35f, 0.35f}, {0.1f, 0.1f}, {0.02f, 0.1f}};
  const Vector2 press{0.5f, 0.3f};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pointerY);
    const Vector2 pointer{0.3f, c.pointerY};
    DragTo(press, pointer);
    const Vector3 expected = GroundShot({pointer.x, c.aimedY});
    const Vector3 got = engine::Normalized(hud.hud->HitDirection());
    EXPECT_NEAR(got.x, expected.x, 1e-3f);
    EXPECT_NEAR(got.z, expected.z, 1e-3f);
    EXPECT_NEAR(got.y, 0.0f, 1e-4f);
    // Tension uses the unclamped pointer. At (0.3, 0.97) the distance from the press is about
    // 0.70, while the clamped point would give only 0.36. Full tension caps at 1.
    EXPECT_NEAR(hud.hud->CurrentTension(), std::min(engine::Distance(press, pointer) / hud.hud->maxTension, 1.0f), 1e-5f);
    // Switching shots off ends the drag without a shot, whatever the tension.
    hud.hud->SetIsDraggingEnabled(false);
    // The release comes while shots are off, so it must not fire the drag that was just ended.
    Pointer(pointer, 0);
    hud.hud->SetIsDraggingEnabled(true);
  }
  EXPECT_TRUE(shots.empty());
}

TEST_F(UIGBControllerTest, AimingDrawsTheLinesAndShrinksTheHintUntilTheDeadZone) {
  hud.hud->ShowAntsHint(0, 0.3f, true);
  runner.Advance(0.5);
  EXPECT_NEAR(Scale(*hud.hud->antsImage), 2.0f, 1e-4f);

  // Half the dead zone: the ring is halfway between its two sizes and the lines are out.
  const Vector2 press{0.5f, 0.35f};
  // Tension is the drag distance divided by maxTension, so multiplying by it gives a drag whose
  // tension is 0.15, half of 0.3.
  const float halfDeadZone = hud.hud->tensionDeadZone / 2 * hud.hud->maxTension;
  DragTo(press, press - Vector2(0, halfDeadZone));
  EXPECT_NEAR(hud.hud->CurrentTension(), 0.15f, 1e-4f);
  EXPECT_TRUE(HintShown());
  // Halfway from 2.0 to 0.8 is a scale of 1.4.
  EXPECT_NEAR(Scale(*hud.hud->antsImage), engine::Mathf::Lerp(2.0f, 0.8f, 0.5f), 1e-3f);

  // Past the dead zone: the ring goes, the tension line runs from the ball to the end marker and
  // the aim line shows the shot's share of its full length.
  const Vector2 pointer = press - Vector2(0.05f, 0.25f);
  for (int i = 0; i < 3; ++i) Pointer(pointer);
  const float tension = hud.hud->CurrentTension();
  ASSERT_GT(tension, hud.hud->tensionDeadZone);
  EXPECT_FALSE(HintShown());
  const auto& line = *hud.hud->tensionLineRenderer;
  ASSERT_EQ(line.positionCount(), hud.hud->pointsCount);
  EXPECT_TRUE(engine::Approximately(line.GetPosition(0), Ball(), 1e-4f));
  EXPECT_TRUE(engine::Approximately(line.GetPosition(line.positionCount() - 1), hud.hud->end->position(), 1e-4f));
  EXPECT_LE(engine::Distance(Ball(), hud.hud->end->position()), hud.hud->maxTensionLineLength + 1e-4f);
  EXPECT_NEAR(Scale(*hud.hud->endImage), engine::Mathf::Lerp(hud.hud->startScale, hud.hud->maxScale, tension), 1e-4f);

  const auto& aim = *hud.hud->aimLineRenderer;
  ASSERT_EQ(aim.positionCount(), hud.hud->pointsCount);
  // The plane passes through the ball and faces the camera. The aim line is drawn in it, while
  // aimEnd lies on the ground.
  const engine::Plane facingCamera(-camera->transform().forward(), Ball());
  const Vector3 aimEnd = Ball() + engine::Normalized(hud.hud->HitDirection()) * hud.hud->maxAimLineLength * tension;
  const Vector3 last = aim.GetPosition(aim.positionCount() - 1);
  EXPECT_NEAR(facingCamera.GetDistanceToPoint(last), 0.0f, 1e-3f);
  // Drawn in that plane, it still covers the ground shot on screen.
  const Vector2 onScreen(camera->WorldToScreenPoint(last));
  const Vector2 expected(camera->WorldToScreenPoint(aimEnd));
  EXPECT_LT(engine::Distance(onScreen, expected), 0.5f);

  // The state switching shots off ends the drag at once, and tells the cameras.
  std::vector<bool> dragChanges;
  auto sub = hud.hud->BallDragChanged().Subscribe([&](bool dragging) { dragChanges.push_back(dragging); });
  hud.hud->SetIsDraggingEnabled(false);
  // Exactly one change is announced, with the value false.
  EXPECT_EQ(dragChanges, std::vector<bool>{false});
  EXPECT_EQ(line.positionCount(), 0);
  EXPECT_EQ(aim.positionCount(), 0);
  EXPECT_EQ(hud.hud->CurrentTension(), 0.0f);
  Pointer(pointer, 0);
  EXPECT_TRUE(shots.empty());
  sub.Dispose();
}

TEST_F(UIGBControllerTest, TheCountdownShowsOnlyFromTenSecondsDown) {
  auto& timer = *hud.hud->timerText;
  // 11 is the last value that keeps the countdown hidden; 10 is the first that shows it, and 0
  // still shows as text.
  for (int time : {60, 11}) {
    hud.hud->SetTime(time);
    EXPECT_FALSE(hud.hud->TimerEnabled()) << time;
  }
  for (int time = 10; time >= 0; --time) {
    hud.hud->SetTime(time);
    EXPECT_TRUE(hud.hud->TimerEnabled()) << time;
    EXPECT_EQ(timer.text, std::to_string(time));
  }
  hud.hud->SetTimerEnabled(false);
  EXPECT_FALSE(hud.hud->TimerEnabled());
}

TEST_F(UIGBControllerTest, ANewLabelCutsThePreviousOneShort) {
  auto& label = *hud.hud->messageText;
  hud.hud->AnimateGoText();
  runner.Advance(0.6);
  EXPECT_EQ(label.text, "Go!");
  EXPECT_NEAR(Scale(label), 1.0f, 1e-4f);

  hud.hud->AnimateHoleText(3);
  EXPECT_EQ(label.text, "Hole in <size=125%>3</size>");
  // The new label restarts from scale 0 at once, although the old one was at full size.
  EXPECT_EQ(Scale(label), 0.0f);
  runner.Advance(UIGBController::TextShowTime + 0.05);
  EXPECT_NEAR(Scale(label), 1.0f, 1e-4f);
  // Where the first label would have shrunk, the second one holds.
  runner.Advance(0.7);
  EXPECT_NEAR(Scale(label), 1.0f, 1e-4f);
  // In total 1.35 has passed beyond TextShowTime, by which the second label has shrunk on its own
  // schedule.
  runner.Advance(0.6);
  EXPECT_NEAR(Scale(label), 0.0f, 1e-4f);

  hud.hud->AnimateStageText(2);
  EXPECT_EQ(label.text, "Hole <size=125%>2</size>");
  // No time passes between the two calls, so the text must change immediately.
  hud.hud->AnimateGreatText();
  EXPECT_EQ(label.text, "Great!");
}

TEST_F(UIGBControllerTest, TimeIsUpVanishesWhenItsHoldEnds) {
  auto& label = *hud.hud->timeIsUpText;
  hud.hud->AnimateTimeIsUp();
  // Samples 0.05 before the hold ends and, after the next step, 0.05 past it. The exact zero there
  // shows that the label disappears without a lengthy shrink.
  runner.Advance(UIGBController::TextShowTime + UIGBController::TextOnScreenTime - 0.05);
  EXPECT_NEAR(Scale(label), 1.0f, 1e-4f);
  runner.Advance(0.1);
  EXPECT_EQ(Scale(label), 0.0f);
}

TEST_F(UIGBControllerTest, TheWaitingTextFadesInAndOut) {
  auto& text = *hud.hud->waitingOpponentsText;
  hud.hud->ShowWaitingOpponentsText(true);
  runner.Advance(0.3);
  EXPECT_NEAR(text.color.a, 1.0f, 1e-4f);
  hud.hud->ShowWaitingOpponentsText(false);
  runner.Advance(0.1);
  EXPECT_GT(text.color.a, 0.0f);
  // A new fade completes the running one first.
  hud.hud->ShowWaitingOpponentsText(true);
  // The unfinished fade-out jumps to its end, alpha 0, and the new fade starts from there.
  EXPECT_EQ(text.color.a, 0.0f);
  runner.Advance(0.3);
  EXPECT_NEAR(text.color.a, 1.0f, 1e-4f);
}

TEST_F(UIGBControllerTest, BeforeTheResultsTheHudDrawsThroughTheMainCameraWhichSeesOnlyUI) {
  // An arbitrary position away from the origin, so the reset checked below cannot pass by
  // accident.
  camera->transform().SetPosition({3, 4, 5});
  hud.hud->RenderCanvasThroughCamera();
  EXPECT_EQ(camera->transform().position(), Vector3(0));
  EXPECT_EQ(camera->transform().rotation(), engine::Quaternions::Identity());
  EXPECT_EQ(camera->cullingMask, engine::LayerMask::GetMask({"UI"}));
  auto* canvas = hud.canvas->GetComponent<engine::Canvas>();
  EXPECT_EQ(canvas->renderMode, engine::RenderMode::ScreenSpaceCamera);
  EXPECT_EQ(canvas->worldCamera, camera);
}

}  // namespace
