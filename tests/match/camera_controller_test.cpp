// The camera controller over the real virtual cameras, with injected pointer input.
#include <cmath>
#include <stdexcept>

#include "camera_rig_fixture.h"
#include "engine/camera/target_group.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "match/view/camera_poi.h"
#include "match/view/camera_poi_auto_grabber.h"

namespace golf::testing {
namespace {

using CameraControllerTest = CameraRigTest;
using engine::Vector3;

TEST_F(CameraControllerTest, StartSequenceCutsToTheCupHoldsAndBlendsToTheBallInTwoSeconds) {
  // As a hole starts: ball then finish at once, so the view cuts to the cup whichever was current.
  controller->SwitchCamera(CameraType::BallCamera, 0);
  // No frame runs between the two switches, so the brain first looks when the finish camera is
  // already the chosen one.
  controller->SwitchCamera(CameraType::FinishCamera, 0);
  runner.Frame();
  EXPECT_EQ(brain->ActiveVirtualCamera(), finishCam);
  EXPECT_FALSE(brain->IsBlending()) << "a cut";
  EXPECT_EQ(controller->CurrentCameraType(), CameraType::FinishCamera);
  EXPECT_FALSE(ballCam->gameObject().activeSelf());

  runner.Advance(1.0);
  // Stays negative until the callback runs, so one value tells both whether the switch completed
  // and after how long.
  float completedAt = -1;
  const float switchedAt = engine::Time::time();
  controller->SwitchCamera(CameraType::BallCamera, 2, [&] { completedAt = engine::Time::time() - switchedAt; });
  runner.Frame();
  ASSERT_TRUE(brain->IsBlending());
  EXPECT_FLOAT_EQ(brain->ActiveBlend()->Duration(), 2.0f);
  EXPECT_EQ(brain->ActiveBlend()->From(), finishCam);
  // With the frame above this makes about 1.92 s, just short of the 2 s blend; the 0.2 s step
  // further down carries it past the end.
  runner.Advance(1.9);
  EXPECT_LT(completedAt, 0) << "still blending";
  EXPECT_TRUE(brain->IsLive(finishCam));
  runner.Advance(0.2);
  // The callback can only run on a frame, hence a tolerance of two and a half frames, about 0.04
  // s.
  EXPECT_NEAR(completedAt, 2.0f, 2.5f / 60) << "once the finish camera has left the screen";
  EXPECT_FALSE(brain->IsLive(finishCam));

  // Switching to the current camera does nothing, and never completes.
  bool called = false;
  // The ball camera is already current, so the callback is dropped; code that waits for it to
  // continue would wait forever. The 3 s that follow are longer than the blend asked for.
  controller->SwitchCamera(CameraType::BallCamera, 2, [&] { called = true; });
  runner.Advance(3);
  EXPECT_FALSE(called);
  // A value outside the known camera types throws instead of giving back a null camera.
  EXPECT_THROW(controller->GetCameraByType(static_cast<CameraType>(7)), std::out_of_range);
}

TEST_F(CameraControllerTest, AimingNearTheScreensEdgesTurnsTheBallCamera) {
  controller->SwitchCamera(CameraType::BallCamera, 0);
  controller->cameraMoveByBallDragSpeed = 30;
  const float dt = 1.0f / 60;
  struct Case {
    float x;
    float axis;
  };
  // At an edge the expected input is 0.8 * 30 / 60 = 0.4, negative on the right. With 20 % margins
  // the right one starts at 0.8, so 0.75 must leave the camera still.
  const Case cases[] = {
      {0.9f, -0.8f * dt * 30},  // right edge: turns one way
      {0.1f, 0.8f * dt * 30},   // left edge: the other
      {0.5f, 0.0f},             // middle: still
      {0.75f, 0.0f},            // inside the 20 % margins
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    // Has to be set before the press, because the controller judges a press by where it starts.
    aim->overBall = true;
    Press(0.5f, 0.3f);
    // The flag changes before the event is raised, so a handler that reads it sees the new state.
    // The end of the case keeps the same order.
    aim->dragging = true;
    aim->dragChanged(true);
    const float before = BallOrbit().XAxis.Value;
    DragTo(0.5f, 0.3f, c.x, 0.3f, 6);
    EXPECT_NEAR(BallOrbit().XAxis.InputAxisValue, c.axis, 1e-5f);
    runner.Frames(30);
    // DeltaAngle gives the signed shortest turn, so a heading that wraps round during the drag
    // still compares with the right sign.
    float turned = engine::Mathf::DeltaAngle(before, BallOrbit().XAxis.Value);
    if (c.axis == 0.0f) {
      EXPECT_NEAR(turned, 0.0f, 1e-3f);
    } else {
      // The product is positive only when the turn and the input have the same sign and neither is
      // zero.
      EXPECT_GT(turned * c.axis, 0.0f) << "turned with the input's sign";
    }
    aim->dragging = false;
    aim->dragChanged(false);
    Release();
    // The input must drop back to zero when the aim ends, or the camera would go on turning into
    // the next case.
    EXPECT_FLOAT_EQ(BallOrbit().XAxis.InputAxisValue, 0.0f);
  }
}

TEST_F(CameraControllerTest, APressThatStartsOnTheAimingSurfaceNeverSwingsTheBallCamera) {
  controller->SwitchCamera(CameraType::BallCamera, 0);
  runner.Frame();
  struct Case {
    const char* what;
    bool startsOverBall;
    bool turns;
  };
  const Case cases[] = {
      {"press on the aiming surface", true, false},
      {"press elsewhere", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The heading starts at exactly zero, so any difference from zero after the drag means the
    // camera was turned.
    BallOrbit().XAxis.Value = 0;
    aim->overBall = c.startsOverBall;
    Press(0.5f, 0.8f);
    // The finger leaves the surface; no shot is being aimed (the ball is still rolling, say).
    aim->overBall = false;
    // Both cases make this same drag with the finger off the surface; only the place where the
    // press began differs.
    DragTo(0.5f, 0.8f, 0.2f, 0.8f, 10);
    EXPECT_EQ(BallOrbit().XAxis.Value != 0.0f, c.turns) << BallOrbit().XAxis.Value;
    // The permission is settled by the start of the press and lasts until the release, even though
    // `overBall` is false by now.
    EXPECT_EQ(controller->CameraRotationAllowed(), !c.startsOverBall);
    Release();
    EXPECT_TRUE(controller->CameraRotationAllowed()) << "the next press may turn again";
  }

  // The finish camera turns whatever the press started on.
  controller->SwitchCamera(CameraType::FinishCamera, 0);
  runner.Frame();
  BallOrbit().XAxis.Value = 0;
  aim->overBall = true;
  Press(0.5f, 0.8f);
  DragTo(0.5f, 0.8f, 0.2f, 0.8f, 10);
  EXPECT_NE(FinishOrbit().XAxis.Value, 0.0f);
  EXPECT_FLOAT_EQ(BallOrbit().XAxis.Value, 0.0f) << "the ball camera is not touched while the finish camera shows";
  Release();
}

// The sign of the turn depends on which side of the ball the finger moves: the same leftward drag
// gives a positive heading above the ball and a negative one below it.
TEST_F(CameraControllerTest, ScreenDragsFollowTheFingerAroundTheTarget) {
  controller->SwitchCamera(CameraType::BallCamera, 0);
  controller->cameraMoveByScreenDragSpeedX = controller->cameraMoveByScreenDragSpeedY = 100;
  runner.Frame();
  const engine::Vector2 ballOnScreen(mainCamera->WorldToViewportPoint(you.graphics->transform().position()));
  // The cases drag at heights 0.8 and 0.1 and take them as above and below the ball. These checks
  // stop the test if the rig's framing no longer puts the ball between them.
  ASSERT_LT(ballOnScreen.y, 0.8f);
  ASSERT_GT(ballOnScreen.y, 0.2f);
  struct Case {
    const char* what;
    float fromX, fromY, toX, toY;
    float sign;  // of the heading change
  };
  const Case cases[] = {
      {"leftwards above the ball", 0.6f, 0.8f, 0.4f, 0.8f, +1},
      {"leftwards below the ball", 0.6f, 0.1f, 0.4f, 0.1f, -1},
      {"upwards right of the ball", 0.8f, 0.3f, 0.8f, 0.5f, +1},
      {"upwards left of the ball", 0.2f, 0.3f, 0.2f, 0.5f, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BallOrbit().XAxis.Value = 0;
    Press(c.fromX, c.fromY);
    DragTo(c.fromX, c.fromY, c.toX, c.toY, 4);
    EXPECT_GT(BallOrbit().XAxis.Value * c.sign, 0.0f) << BallOrbit().XAxis.Value;
    Release();
    // Without the wait, what is left of one drag's swing would add to the heading measured in the
    // next case.
    runner.Frames(60);  // inertia settles
  }
}

TEST_F(CameraControllerTest, OnlyALargeEnoughLastDragStepKeepsSwinging) {
  controller->SwitchCamera(CameraType::BallCamera, 0);
  // At 100 degrees per screen width a step of 0.005 turns 0.5 degrees and one of 0.03 turns 3
  // degrees, the two sides of the threshold tested here.
  controller->cameraMoveByScreenDragSpeedX = 100;  // degrees per screen width
  runner.Frame();
  struct Case {
    const char* what;
    float lastStep;  // viewport fraction in the last frame before release
    bool swings;
  };
  const Case cases[] = {
      {"a step of 0.5 degrees", 0.005f, false},
      {"a step of 3 degrees", 0.03f, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BallOrbit().XAxis.Value = 0;
    Press(0.5f, 0.9f);
    // The drag takes a single frame, so its last step is the whole of it.
    DragTo(0.5f, 0.9f, 0.5f - c.lastStep, 0.9f, 1);
    engine::Input::InjectMouseButton(0, false);
    runner.Frame();
    // Read one frame after the button goes up, so the comparison below covers only what the camera
    // does on its own.
    const float atRelease = BallOrbit().XAxis.Value;
    runner.Frames(60);
    EXPECT_EQ(std::fabs(BallOrbit().XAxis.Value - atRelease) > 0.5f, c.swings)
        << atRelease << " -> " << BallOrbit().XAxis.Value;
    // Holds in both cases: after 60 frames, one second, nothing of the drag may be left to move
    // the camera.
    EXPECT_FLOAT_EQ(controller->LastDragDelta(), 0.0f) << "the swing has died down";
  }
}

TEST_F(CameraControllerTest, AShotRecentresAndThePlacedBallGetsTheHeadingOfTheShotBack) {
  controller->SwitchCamera(CameraType::BallCamera, 0);
  BallOrbit().Damping = Vector3(1);  // glides after a moving target
  // The heading at the moment of the shot. BallHitted has to remember it, since recentring then
  // takes the camera to about 0 before the ball is put back.
  BallOrbit().XAxis.Value = 40;
  BallOrbit().RecenterToTargetHeading.Enabled = false;
  ball.BallHitted(Vector3(0), Vector3(0, 0, 1));
  EXPECT_TRUE(BallOrbit().RecenterToTargetHeading.Enabled) << "swings behind the rolling ball";
  runner.Advance(4);
  EXPECT_NEAR(BallOrbit().XAxis.Value, 0.0f, 2.0f);

  // Out of bounds: the ball is put back and the camera with it, jumping rather than gliding.
  ballPivot->SetPosition({20, 0, 0});
  you.player->BallPositionHardChanged(Vector3(20, 0, 0));
  // Checked before a frame runs: the heading comes back within the event itself. Recentring has to
  // be switched off with it, or the restored heading would swing away again.
  EXPECT_FLOAT_EQ(BallOrbit().XAxis.Value, 40.0f);
  EXPECT_FALSE(BallOrbit().RecenterToTargetHeading.Enabled);
  runner.Frames(2);
  // The camera's offset of 2 up and 6 back, turned by the restored 40 degrees and added to the
  // pivot's new place.
  const Vector3 expected = Vector3(20, 0, 0) + engine::Quaternions::Euler(0, 40, 0) * Vector3(0, 2, -6);
  // The pivot moved 20 units and damping covers little of that in two frames. The jump comes on
  // the third frame, which leaves no distance to glide.
  EXPECT_GT(engine::Distance(brain->transform().position(), expected), 10.0f) << "still gliding";
  runner.Frame();
  EXPECT_LT(engine::Distance(brain->transform().position(), expected), 1e-3f);
}

TEST_F(CameraControllerTest, CamerasJumpToANewTargetThreeFramesAfterSetTarget) {
  controller->SwitchCamera(CameraType::BallCamera, 0);
  BallOrbit().Damping = Vector3(1);  // glides after a moving target
  runner.Frames(2);
  auto* next = &engine::GameObject::Create("Next hole pivot")->transform();
  // Far enough away that two damped frames leave the camera more than 10 units short, so the jump
  // on the third cannot be mistaken for gliding.
  next->SetPosition({50, 0, 0});
  controller->SetTarget(CameraType::BallCamera, next);
  runner.Frames(2);
  EXPECT_GT(engine::Distance(brain->transform().position(), Vector3(50, 2, -6)), 10.0f) << "still gliding";
  runner.Frame();
  EXPECT_LT(engine::Distance(brain->transform().position(), Vector3(50, 2, -6)), 1e-3f);
}

// The cup's point of interest within reach of the grabber that follows the ball.
class NearTheCupTest : public CameraRigTest {
 protected:
  void SetUp() override {
    CameraRigTest::SetUp();
    auto* groupObject = engine::GameObject::Create("POI group");
    group = groupObject->AddComponent<engine::TargetGroup>();
    auto* grabberObject = engine::GameObject::Create("POI grabber");
    // The object stays inactive while its component is added and filled in, so the grabber starts
    // up only once its group, its radius and the cup's point of interest are in place.
    grabberObject->SetActive(false);
    grabber = grabberObject->AddComponent<CameraPOIAutoGrabber>();
    grabber->targetGroup = group;
    grabber->radius = 1;
    auto* cup = engine::GameObject::Create("Cup POI");
    // The tests put the grabber at z = 8, two units from here and captured, or at the origin, ten
    // units away and out of reach.
    cup->transform().SetPosition({0, 0, 10});
    cupPoi = cup->AddComponent<CameraPOI>();
    cupPoi->radius = 2;
    cupPoi->finishPoi = true;
    grabberObject->SetActive(true);
    controller->SwitchCamera(CameraType::BallCamera, 0);
    runner.Frame();
  }
  // Runs two frames after the move, so that callers read the capture state of the new position.
  void MoveGrabber(const Vector3& to) {
    grabber->transform().SetPosition(to);
    runner.Frames(2);
  }
  engine::TargetGroup* group = nullptr;
  CameraPOIAutoGrabber* grabber = nullptr;
  CameraPOI* cupPoi = nullptr;
};

TEST_F(NearTheCupTest, AStoppedBallNearTheCupSwingsTheHeadingToZeroWithinASecond) {
  engine::ScopedLogCapture log;
  MoveGrabber({0, 0, 8});
  ASSERT_TRUE(CameraPOIAutoGrabber::CapturedFinishPOI());
  EXPECT_TRUE(log->Contains("OnFinishPOICaptured True"));
  // Capturing the cup shortens the recentring time to 0.8 s; leaving it brings back 2 s, as
  // checked at the end.
  EXPECT_FLOAT_EQ(BallOrbit().RecenterToTargetHeading.RecenteringTime, 0.8f);

  BallOrbit().XAxis.Value = 120;
  // Switched off first, so that finding it on after BallStopped shows the event did it.
  BallOrbit().RecenterToTargetHeading.Enabled = false;
  ball.BallStopped(Vector3(0, 0, 8));
  EXPECT_TRUE(BallOrbit().RecenterToTargetHeading.Enabled);
  // Half a second is short of the 0.8 s recentring time; the second step brings the total just
  // past one second, when the swing must be over.
  runner.Advance(0.5);
  EXPECT_GT(std::fabs(BallOrbit().XAxis.Value), 1.0f) << "on its way";
  runner.Advance(0.5 + 1.0 / 60);
  EXPECT_NEAR(BallOrbit().XAxis.Value, 0.0f, 1e-3f);

  // Leaving the cup's reach: recentring slows down again.
  MoveGrabber({0, 0, 0});
  EXPECT_FALSE(CameraPOIAutoGrabber::CapturedFinishPOI());
  EXPECT_TRUE(log->Contains("OnFinishPOICaptured False"));
  EXPECT_FLOAT_EQ(BallOrbit().RecenterToTargetHeading.RecenteringTime, 2.0f);
}

TEST_F(NearTheCupTest, ATouchedScreenOrAFarCupLeavesTheHeadingAlone) {
  struct Case {
    const char* what;
    Vector3 grabberAt;
    bool touching;
  };
  const Case cases[] = {
      {"screen held when the ball stops", {0, 0, 8}, true},
      {"cup out of reach", {0, 0, 0}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::ScopedLogCapture log;
    MoveGrabber(c.grabberAt);
    // The press has to be down before BallStopped is raised, since the touch is looked at when the
    // ball stops. The heading is set after it, so the press cannot have changed the 120 degrees.
    if (c.touching) Press(0.5f, 0.9f);
    BallOrbit().XAxis.Value = 120;
    BallOrbit().RecenterToTargetHeading.Enabled = false;
    ball.BallStopped(c.grabberAt);
    runner.Advance(1.5);
    EXPECT_FLOAT_EQ(BallOrbit().XAxis.Value, 120.0f);
    EXPECT_FALSE(BallOrbit().RecenterToTargetHeading.Enabled);
    // Both cases leave the heading alone, but for different reasons: the message is logged only
    // when a touch is what prevented the swing.
    EXPECT_EQ(log->Contains("Disabling recentering due to any key down"), c.touching);
    if (c.touching) Release();
  }
}

TEST_F(NearTheCupTest, APressStopsTheSwingTowardsTheCup) {
  MoveGrabber({0, 0, 8});
  BallOrbit().XAxis.Value = 120;
  ball.BallStopped(Vector3(0, 0, 8));
  // Less than the 0.8 s the swing takes, so the press catches the heading somewhere between 120
  // and 0.
  runner.Advance(0.3);
  Press(0.5f, 0.9f);
  const float held = BallOrbit().XAxis.Value;
  EXPECT_GT(held, 1.0f);
  // Longer than the whole swing would take, so recentring that was still running would have moved
  // the heading off the held value.
  runner.Advance(1.0);
  EXPECT_FLOAT_EQ(BallOrbit().XAxis.Value, held) << "held still, recentring off";
  Release();
}

}  // namespace
}  // namespace golf::testing
