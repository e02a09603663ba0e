#pragma once
// The match's camera set-up built in code: a main camera with its brain, the ball and finish
// virtual cameras orbiting their pivots, the player's participant and a stand-in shot input
// whose state the test sets. Input is injected in viewport fractions.
#include <gtest/gtest.h>

#include "engine/camera/camera_brain.h"
#include "engine/camera/composer.h"
#include "engine/camera/orbital_transposer.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "match/view/camera_aim_input.h"
#include "match/view/camera_controller.h"
#include "tests/match/test_player.h"

namespace golf::testing {

class FakeAimInput : public engine::Behaviour, public CameraAimInput {
 public:
  bool overBall = false;
  bool dragging = false;
  engine::Event<bool> dragChanged;
  bool CursorOverBall() const override { return overBall; }
  bool NowDragging() const override { return dragging; }
  engine::Event<bool>& BallDragChanged() override { return dragChanged; }
};

class CameraRigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    mainCamera = cameraObject->AddComponent<engine::Camera>();
    brain = cameraObject->AddComponent<engine::CameraBrain>();

    ballPivot = &engine::GameObject::Create("Ball pivot")->transform();
    finishPivot = &engine::GameObject::Create("Finish pivot")->transform();
    finishPivot->SetPosition({0, 0, 12});

    auto* rig = engine::GameObject::Create("Cameras");
    rig->SetActive(false);
    ballCam = MakeVcam("Ball camera", *rig);
    finishCam = MakeVcam("Finish camera", *rig);
    aim = rig->AddComponent<FakeAimInput>();
    controller = rig->AddComponent<CameraController>();
    controller->ballVcam = ballCam;
    controller->finishVcam = finishCam;
    you.player->ballGraphics->transform().SetPosition({0, 0.1f, 0});
    controller->SetPlayer(you.player);
    if (withFakeAimInput) controller->SetAimInput(aim);
    rig->SetActive(true);
    controller->SetTarget(CameraType::BallCamera, ballPivot);
    controller->SetTarget(CameraType::FinishCamera, finishPivot);
    runner.Frame();
  }

  static engine::VirtualCamera* MakeVcam(const char* name, engine::GameObject& parent) {
    auto* go = engine::GameObject::Create(name, &parent.transform());
    auto* vcam = go->AddComponent<engine::VirtualCamera>();
    auto* orbit = go->AddComponent<engine::OrbitalTransposer>();
    orbit->FollowOffset = {0, 2, -6};
    orbit->Damping = engine::Vector3(0);
    auto* aim = go->AddComponent<engine::Composer>();
    aim->HorizontalDamping = aim->VerticalDamping = 0;
    return vcam;
  }

  engine::OrbitalTransposer& BallOrbit() const { return *controller->BallOrbit(); }
  engine::OrbitalTransposer& FinishOrbit() const { return *controller->FinishOrbit(); }

  // The pointer at a viewport position (fractions of the screen), pressed or not.
  void Pointer(float x, float y) {
    engine::Input::InjectPointerPosition(
        {x * static_cast<float>(mainCamera->pixelWidth()), y * static_cast<float>(mainCamera->pixelHeight())});
  }
  void Press(float x, float y) {
    Pointer(x, y);
    engine::Input::InjectMouseButton(0, true);
    runner.Frame();
  }
  void Release() {
    engine::Input::InjectMouseButton(0, false);
    runner.Frame();
  }
  // Moves a held pointer in even steps, one per frame.
  void DragTo(float fromX, float fromY, float toX, float toY, int frames) {
    for (int i = 1; i <= frames; ++i) {
      float t = static_cast<float>(i) / static_cast<float>(frames);
      Pointer(fromX + (toX - fromX) * t, fromY + (toY - fromY) * t);
      runner.Frame();
    }
  }

  // A fixture that leaves it false before SetUp lets the controller find the scene's HUD.
  bool withFakeAimInput = true;
  engine::HeadlessRunner runner;
  engine::Camera* mainCamera = nullptr;
  engine::CameraBrain* brain = nullptr;
  engine::Transform* ballPivot = nullptr;
  engine::Transform* finishPivot = nullptr;
  engine::VirtualCamera* ballCam = nullptr;
  engine::VirtualCamera* finishCam = nullptr;
  FakeAimInput* aim = nullptr;
  CameraController* controller = nullptr;
  BallPhysics& ball = MakeReplayBall(0.1f);
  TestPlayer you{ball};
};

}  // namespace golf::testing
