#pragma once
// Drives the two cameras of a hole: the ball camera orbiting the pivot that follows the player's
// ball, and the finish camera orbiting the cup's point. Switches between them with timed blends,
// swings the current one around when the player drags on the screen (with inertia), turns the
// ball camera while an aiming drag nears the screen's left or right edge, swings it behind the
// ball after a shot and puts it back where it was when the ball is placed again. Follows the
// match controller's camera requests and its player's ball.
#include <concepts>
#include <functional>

#include "common/singleton_component.h"
#include "engine/core/coroutine.h"
#include "engine/core/disposable.h"
#include "engine/core/math.h"
#include "engine/core/tween.h"
#include "match/camera_type.h"
#include "match/view/camera_aim_input.h"

namespace engine {
class Camera;
class CameraBrain;
class OrbitalTransposer;
class VirtualCamera;
}  // namespace engine

namespace golf {

class Level;
class Player;

class CameraController : public SingletonComponent<CameraController> {
 public:
  // Authored.
  engine::ObjectPtr<engine::VirtualCamera> ballVcam;
  engine::ObjectPtr<engine::VirtualCamera> finishVcam;
  // Heading degrees per viewport fraction of horizontal and vertical drag.
  float cameraMoveByScreenDragSpeedX = 0.1f;
  float cameraMoveByScreenDragSpeedY = 0.05f;
  // Edge turning while aiming.
  float cameraMoveByBallDragSpeed = 1;
  // Smoothing time of the swing that goes on after a drag.
  float decelerateTime = 0.3f;
  // A last drag step smaller than this (degrees) gets no swing.
  float minDragForDeceleration = 1;

  engine::Camera* MainCamera() const { return mainCamera.get(); }
  CameraType CurrentCameraType() const { return currentCameraType; }
  // Throws std::out_of_range for a value that names no camera.
  engine::VirtualCamera& GetCameraByType(CameraType type) const;
  engine::OrbitalTransposer* BallOrbit() const { return ballOrbitalTransposer.get(); }
  engine::OrbitalTransposer* FinishOrbit() const { return finishOrbitalTransposer.get(); }
  bool CameraRotationAllowed() const { return cameraRotationAllowed; }
  float LastDragDelta() const { return lastDragDelta; }

  // The camera follows and looks at `target`; the cameras then jump to it.
  void SetTarget(CameraType type, engine::Transform* target);
  // Blends to the camera over `time` seconds; the callback runs once the previous camera has left
  // the screen. Switching to the current camera does nothing, and never calls the callback.
  void SwitchCamera(CameraType type, float time, std::function<void()> completeCallback = nullptr);
  // Three frames from now both cameras forget where they were, so they jump to their targets.
  void ResetCamera();
  engine::Coroutine IEResetCamera();

  // The ball camera orbits the hole's ball pivot, the finish camera the cup's point.
  void PointAtLevel(Level& level);

  // The participant whose ball the cameras react to; the match controller's player when none is
  // given.
  void SetPlayer(Player* player);
  // The shot input the cameras read; the scene's HUD when none is given. It must be a component.
  template <class T>
    requires std::derived_from<T, engine::Component> && std::derived_from<T, CameraAimInput>
  void SetAimInput(T* input) {
    aimInputOwner = input;
    aimInput = input;
    Resubscribe();
  }

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  engine::OrbitalTransposer& OrbitOf(CameraType type) const;
  const CameraAimInput* AimInput() const;
  // Takes the scene's HUD as the aiming input when none was given; true when one is known.
  bool AdoptHud();
  Player* WatchedPlayer() const;
  void Subscribe();
  void Resubscribe();
  void StopHeadingAnimation();
  void TurnByScreenDrag(const engine::Vector2& delta);
  engine::Vector2 ViewportPosition(const engine::Vector3& world) const;

  void OnBallHitted();
  void OnBallPositionHardChanged();
  void OnBallDragChanged(bool nowDragging);
  void OnFinishPOICaptured(bool isCaptured);
  void OnBallStopped();

  engine::ObjectPtr<engine::Camera> mainCamera;
  float lastCameraRot = 0;
  bool lastCameraRecenteringWasEnabled = false;
  engine::Vector2 firstPressMousePos{0};
  engine::Vector2 mouseViewportPos{0};
  engine::Vector2 prevMousePos{0};
  engine::ObjectPtr<engine::OrbitalTransposer> ballOrbitalTransposer;
  engine::ObjectPtr<engine::OrbitalTransposer> finishOrbitalTransposer;
  engine::ObjectPtr<engine::Transform> cameraTransform;
  engine::ObjectPtr<engine::CameraBrain> cameraBrain;
  float dragDecelerateVelocity = 0;
  float lastDragDelta = 0;
  bool cameraDragStarted = false;
  bool cameraRotationAllowed = true;
  engine::Tween ballOrbitalTransposerTweener;
  CameraType currentCameraType = CameraType::FinishCamera;

  engine::ObjectPtr<Player> player;
  engine::ObjectPtr<engine::Component> aimInputOwner;
  CameraAimInput* aimInput = nullptr;
  engine::CompositeDisposable subscriptions;
};

}  // namespace golf
