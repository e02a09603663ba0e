/*
 * Drives two virtual cameras, one for the ball and one for the finish. Events from the match, the
 * watched player's ball, the HUD and the finish grabber set targets, switch cameras or change
 * recentring, while Update turns pointer movement into orbit heading. Dragging, inertia,
 * recentring and the face-the-cup tween all act on the ball orbit's heading, so a press stops the
 * tween and recentring before the drag begins. Subscriptions cover the objects present when they
 * are made and are renewed when a player is set or the HUD turns up.
 */
#include "match/view/camera_controller.h"

#include <cmath>
#include <stdexcept>

#include "engine/camera/camera_brain.h"
#include "engine/camera/orbital_transposer.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reactive_frame_streams.h"
#include "engine/core/time.h"
#include "engine/core/wait.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "match/ball_physics.h"
#include "match/game_controller.h"
#include "match/level.h"
#include "match/player.h"
#include "match/view/camera_aim_input.h"
#include "match/view/camera_poi_auto_grabber.h"
#include "match/view/level_vcam_settings.h"
#include "match/view/look_pivot.h"
#include "match/view/uigb_controller.h"

namespace golf {

using engine::Input;
using engine::Vector2;
using engine::Vector3;

namespace {
// While aiming, the pointer turns the ball camera in the outer fifths of the screen's width.
constexpr float EdgeTurnLeft = 0.2f;
constexpr float EdgeTurnRight = 0.8f;
// Recentring time of the ball camera near the cup and elsewhere.
constexpr float RecenteringTimeNearCup = 0.8f;
constexpr float RecenteringTime = 2.0f;
// The heading swing towards the cup after the ball stopped near it.
constexpr float FaceCupTime = 1.0f;
// Inertia below this is not worth turning for.
constexpr float MinInertiaStep = 0.01f;
constexpr int ResetCameraFrames = 3;
}  // namespace

void CameraController::Awake() {
  SingletonComponent::Awake();
  mainCamera = engine::Camera::main();
  if (engine::Camera* camera = mainCamera.get()) {
    cameraTransform = &camera->transform();
    cameraBrain = camera->GetComponent<engine::CameraBrain>();
  } else {
    engine::Debug::LogWarning("CameraController found no main camera");
  }
  if (ballVcam) ballOrbitalTransposer = ballVcam->GetComponent<engine::OrbitalTransposer>();
  if (finishVcam) finishOrbitalTransposer = finishVcam->GetComponent<engine::OrbitalTransposer>();
  // A missing orbit is only logged here; Update and the ball handlers test the pointers and return
  // early.
  if (!ballOrbitalTransposer || !finishOrbitalTransposer) {
    engine::Debug::LogError("CameraController needs a ball and a finish camera, each with an orbit");
  }
}

void CameraController::Start() {
  if (mainCamera) firstPressMousePos = Vector2(mainCamera->ScreenToViewportPoint(Input::mousePosition()));
  // The HUD of the same scene may have woken after the cameras.
  if (!aimInputOwner && AdoptHud()) Resubscribe();
}

// Returns true when a HUD is held, whether found now or earlier. The owner and the interface
// pointer are set together from one object, so a valid owner vouches for aimInput.
bool CameraController::AdoptHud() {
  if (aimInputOwner) return true;
  UIGBController* hud = UIGBController::DoesInstanceExist();
  if (!hud) return false;
  aimInputOwner = hud;
  aimInput = hud;
  return true;
}

// Dereferences without a test: callers make sure first that both cameras are set.
engine::VirtualCamera& CameraController::GetCameraByType(CameraType type) const {
  switch (type) {
    case CameraType::BallCamera:
      return *ballVcam;
    case CameraType::FinishCamera:
      return *finishVcam;
  }
  throw std::out_of_range("Unknown type of virtual cam! (Parameter 'type')");
}

engine::OrbitalTransposer& CameraController::OrbitOf(CameraType type) const {
  return *(type == CameraType::BallCamera ? ballOrbitalTransposer : finishOrbitalTransposer);
}

void CameraController::SetTarget(CameraType type, engine::Transform* target) {
  if (!ballVcam || !finishVcam) return;
  engine::VirtualCamera& vcam = GetCameraByType(type);
  vcam.Follow = target;
  vcam.LookAt = target;
  ResetCamera();
}

void CameraController::SwitchCamera(CameraType type, float time, std::function<void()> completeCallback) {
  // Inertia ends even when the camera stays the same. In that case the method returns next,
  // without a blend and without calling completeCallback.
  lastDragDelta = 0;
  if (type == currentCameraType || !ballVcam || !finishVcam) return;
  if (cameraBrain) cameraBrain->DefaultBlend.Time = time;
  ballVcam->gameObject().SetActive(false);
  finishVcam->gameObject().SetActive(false);
  engine::ObjectPtr<engine::VirtualCamera> previous = &GetCameraByType(currentCameraType);
  currentCameraType = type;
  GetCameraByType(type).gameObject().SetActive(true);
  if (!completeCallback) return;
  // The blend is over once the camera blended from is no longer live.
  engine::ObjectPtr<CameraController> self = this;
  // Returning true keeps the check running for another frame, false ends it. It ends without the
  // callback once the controller is gone; with no brain there is no blend to wait for, and the
  // callback runs at the first check.
  engine::ReactiveFrameService::Current().EveryFrame([self, previous, callback = std::move(completeCallback)] {
    CameraController* controller = self.get();
    if (!controller) return false;
    engine::CameraBrain* brain = controller->cameraBrain.get();
    if (brain && brain->IsLive(previous.get())) return true;
    callback();
    return false;
  });
}

void CameraController::ResetCamera() { StartCoroutine(IEResetCamera()); }

engine::Coroutine CameraController::IEResetCamera() {
  // Copies: the routine may run on another component and outlive this one.
  engine::ObjectPtr<engine::VirtualCamera> ball = ballVcam;
  engine::ObjectPtr<engine::VirtualCamera> finish = finishVcam;
  for (int i = 0; i < ResetCameraFrames; ++i) co_await engine::NextFrame();
  if (ball) ball->PreviousStateIsValid = false;
  if (finish) finish->PreviousStateIsValid = false;
}

void CameraController::PointAtLevel(Level& level) {
  engine::GameObject* rigObject = level.LevelVCamSettings();
  LevelVCamSettings* rig = rigObject ? rigObject->GetComponent<LevelVCamSettings>() : nullptr;
  if (!rig) {
    engine::Debug::LogWarning("Hole " + level.LevelName() + " has no camera rig");
    return;
  }
  // The target is the pivot's Origin when set, else the pivot itself; a missing pivot yields null,
  // which clears that camera's target.
  auto pivotOf = [](LookPivot* pivot) -> engine::Transform* {
    if (!pivot) return nullptr;
    return pivot->Origin ? pivot->Origin.get() : &pivot->transform();
  };
  SetTarget(CameraType::BallCamera, pivotOf(rig->BallPivot()));
  SetTarget(CameraType::FinishCamera, pivotOf(rig->FinishPoi()));
}

void CameraController::SetPlayer(Player* newPlayer) {
  player = newPlayer;
  Resubscribe();
}

// aimInput is handed out only while its owner still exists, so callers must be ready for null.
const CameraAimInput* CameraController::AimInput() const { return aimInputOwner ? aimInput : nullptr; }

Player* CameraController::WatchedPlayer() const {
  if (Player* given = player.get()) return given;
  GameController* match = GameController::DoesInstanceExist();
  return match ? match->You() : nullptr;
}

void CameraController::OnEnable() { Subscribe(); }
void CameraController::OnDisable() { subscriptions.Clear(); }

void CameraController::Resubscribe() {
  if (!isActiveAndEnabled()) return;
  // Cleared first, or each event would be handled twice. While disabled nothing is needed:
  // OnEnable subscribes afresh.
  subscriptions.Clear();
  Subscribe();
}

// Skips whatever does not exist yet; a source that turns up later is heard only after the next
// Resubscribe or OnEnable.
void CameraController::Subscribe() {
  if (GameController* match = GameController::DoesInstanceExist()) {
    subscriptions.Add(match->CameraTargetsChanged.Subscribe([this](Level& level) { PointAtLevel(level); }));
    subscriptions.Add(match->CameraSwitchRequested.Subscribe(
        [this](CameraType type, float time) { SwitchCamera(type, time); }));
    subscriptions.Add(match->CameraResetRequested.Subscribe([this] { ResetCamera(); }));
  }
  if (Player* you = WatchedPlayer()) {
    if (BallPhysics* ball = you->BallPhysics.get()) {
      subscriptions.Add(ball->BallHitted.Subscribe([this](Vector3, Vector3) { OnBallHitted(); }));
      subscriptions.Add(ball->BallStopped.Subscribe([this](Vector3) { OnBallStopped(); }));
    }
    subscriptions.Add(you->BallPositionHardChanged.Subscribe([this](Vector3) { OnBallPositionHardChanged(); }));
  }
  if (AdoptHud()) {
    subscriptions.Add(aimInput->BallDragChanged().Subscribe([this](bool now) { OnBallDragChanged(now); }));
  }
  subscriptions.Add(
      CameraPOIAutoGrabber::FinishPoiCaptured().Subscribe([this](bool captured) { OnFinishPOICaptured(captured); }));
}

Vector2 CameraController::ViewportPosition(const Vector3& world) const {
  return Vector2(mainCamera->WorldToViewportPoint(world));
}

void CameraController::StopHeadingAnimation() {
  ballOrbitalTransposerTweener.Kill();
  ballOrbitalTransposerTweener = {};
}

void CameraController::Update() {
  if (!mainCamera || !ballOrbitalTransposer || !finishOrbitalTransposer) return;
  engine::OrbitalTransposer& ballOrbit = *ballOrbitalTransposer;
  mouseViewportPos = Vector2(mainCamera->ScreenToViewportPoint(Input::mousePosition()));
  const CameraAimInput* input = AimInput();

  if (Input::GetMouseButtonDown(0)) {
    StopHeadingAnimation();
    firstPressMousePos = mouseViewportPos;
    // Makes the first delta of this drag zero; otherwise the view would jump by the distance from
    // the last frame's pointer position.
    prevMousePos = mouseViewportPos;
    // Recentring would pull against the finger; it stays off until the ball is hit or another
    // event turns it back on.
    ballOrbit.RecenterToTargetHeading.Enabled = false;
    lastDragDelta = 0;
    cameraDragStarted = true;
    // A press on the aiming surface aims the shot; it never swings the ball camera.
    cameraRotationAllowed = !(input && input->CursorOverBall());
  }

  if (Input::GetMouseButton(0)) {
    StopHeadingAnimation();
    Vector2 delta = mouseViewportPos - prevMousePos;
    if (input && input->NowDragging()) {
      float x = mouseViewportPos.x;
      // The two edges turn opposite ways, harder towards the border: x = 0.9 gives the factor -(2
      // * 0.9 - 1) = -0.8 and x = 0.1 gives 0.8, each scaled by frame time and speed and held
      // within -1 to 1. Between 0.2 and 0.8 the input is zero.
      ballOrbit.XAxis.InputAxisValue =
          x > EdgeTurnRight || x < EdgeTurnLeft
              ? engine::Mathf::Clamp(-(2 * x - 1) * engine::Time::deltaTime() * cameraMoveByBallDragSpeed, -1.0f, 1.0f)
              : 0.0f;
    } else {
      TurnByScreenDrag(delta);
    }
  }

  if (Input::GetMouseButtonUp(0)) {
    ballOrbit.XAxis.InputAxisValue = 0;
    cameraRotationAllowed = true;
  }

  // The swing goes on for a moment after the finger has let go.
  if (!Input::anyKeyDown()) {
    // lastDragDelta is the heading step of the last drag and shrinks towards zero here frame by
    // frame. Below minDragForDeceleration it is cut to zero, and steps up to MinInertiaStep are
    // computed but not applied, so the swing ends instead of creeping on.
    if (std::fabs(lastDragDelta) < minDragForDeceleration) {
      lastDragDelta = 0;
    } else {
      lastDragDelta = engine::Mathf::SmoothDamp(lastDragDelta, 0, dragDecelerateVelocity, decelerateTime,
                                                engine::Mathf::Infinity, engine::Time::deltaTime());
      if (std::fabs(lastDragDelta) > MinInertiaStep) ballOrbit.XAxis.Value += lastDragDelta;
    }
  }

  prevMousePos = mouseViewportPos;
}

// Dragging above the reference point turns the camera the other way than dragging below it,
// and a vertical drag turns it by the side of the reference the finger is on: the view follows
// the finger around the target.
void CameraController::TurnByScreenDrag(const Vector2& delta) {
  Vector2 reference;
  if (currentCameraType == CameraType::FinishCamera) {
    // The finish camera turns around its own target and ignores cameraRotationAllowed, which
    // guards only the ball camera.
    engine::Transform* target = finishVcam->Follow.get();
    if (!target) return;
    reference = ViewportPosition(target->position());
  } else {
    if (!cameraRotationAllowed) return;
    Player* you = WatchedPlayer();
    if (!you || !you->ballGraphics) return;
    reference = ViewportPosition(you->ballGraphics->transform().position());
  }
  const Vector2& pointer = mouseViewportPos;
  float vertical = delta.y * cameraMoveByScreenDragSpeedY;
  // With both speeds at 1 and a delta of (0.1, 0.05), a pointer above and right of the reference
  // gives -0.1 + 0.05 = -0.05; below and left of it the same move gives 0.1 - 0.05 = 0.05.
  float step = cameraMoveByScreenDragSpeedX * (reference.y <= pointer.y ? -delta.x : delta.x) +
               (reference.x >= pointer.x ? -vertical : vertical);
  lastDragDelta = step;
  OrbitOf(currentCameraType).XAxis.Value += step;
}

void CameraController::OnBallHitted() {
  if (!ballOrbitalTransposer) return;
  engine::OrbitalTransposer& ballOrbit = *ballOrbitalTransposer;
  cameraDragStarted = false;
  // Heading and recentring are saved before recentring is switched on below;
  // OnBallPositionHardChanged puts both back, which restores the view from before the shot.
  lastCameraRot = ballOrbit.XAxis.Value;
  lastCameraRecenteringWasEnabled = ballOrbit.RecenterToTargetHeading.Enabled;
  lastDragDelta = 0;
  // The camera swings round behind the rolling ball.
  ballOrbit.RecenterToTargetHeading.Enabled = true;
}

void CameraController::OnBallPositionHardChanged() {
  if (!ballOrbitalTransposer) return;
  engine::OrbitalTransposer& ballOrbit = *ballOrbitalTransposer;
  ballOrbit.RecenterToTargetHeading.Enabled = lastCameraRecenteringWasEnabled;
  ballOrbit.XAxis.Value = lastCameraRot;
  ResetCamera();
}

void CameraController::OnBallDragChanged(bool nowDragging) {
  lastDragDelta = 0;
  // When aiming ends only the inertia is dropped; when it starts, leftover edge turning and
  // recentring are switched off so the view holds still for the aim.
  if (!nowDragging || !ballOrbitalTransposer) return;
  ballOrbitalTransposer->XAxis.InputAxisValue = 0;
  ballOrbitalTransposer->RecenterToTargetHeading.Enabled = false;
}

void CameraController::OnFinishPOICaptured(bool isCaptured) {
  engine::Debug::Log(std::string("OnFinishPOICaptured ") + (isCaptured ? "True" : "False"));
  lastDragDelta = 0;
  if (!ballOrbitalTransposer) return;
  ballOrbitalTransposer->RecenterToTargetHeading.RecenteringTime = isCaptured ? RecenteringTimeNearCup : RecenteringTime;
}

void CameraController::OnBallStopped() {
  lastDragDelta = 0;
  if (!ballOrbitalTransposer) return;
  engine::OrbitalTransposer& ballOrbit = *ballOrbitalTransposer;
  // Held input may mean the player is steering, so the swing to the cup is skipped.
  if (Input::anyKey()) {
    ballOrbit.RecenterToTargetHeading.Enabled = false;
    engine::Debug::Log("Disabling recentering due to any key down");
    return;
  }
  if (!CameraPOIAutoGrabber::CapturedFinishPOI()) return;
  // Near the cup the camera turns to face it.
  ballOrbit.RecenterToTargetHeading.Enabled = true;
  // Ends an earlier swing first, so two tweens never write the heading at the same time.
  StopHeadingAnimation();
  engine::ObjectPtr<engine::OrbitalTransposer> orbit = ballOrbitalTransposer;
  // Runs the heading from its current value to 0 in one second. The accessors hold their own orbit
  // pointer and test it, so a destroyed orbit does no harm; the next press in Update kills the
  // tween early.
  ballOrbitalTransposerTweener =
      engine::Tweens::To<float>([orbit] { return orbit ? orbit->XAxis.Value : 0.0f; },
                                [orbit](float heading) {
                                  if (orbit) orbit->XAxis.Value = heading;
                                },
                                0.0f, FaceCupTime)
          .SetLink(gameObject())
          .OnComplete([this] { ballOrbitalTransposerTweener = {}; });
}

}  // namespace golf
