#pragma once
// The player's shot input and the heads-up display of a hole. Touch the aiming surface, drag
// back away from where the ball should go and release: the drag length sets the tension, the
// shot goes horizontally from the pointer's ground point through the ball. While dragging, a
// tension line grows from the ball towards the pointer and an aim line shows the shot; a pulsing
// ring marks the ball whenever a shot is possible. The same component shows the Classic
// countdown, the waiting-for-opponents text and the short animated labels.
//
// It sits on the screen element that receives the aiming touches.
#include <vector>

#include "common/singleton_component.h"
#include "engine/core/disposable.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/plane.h"
#include "engine/core/tween.h"
#include "engine/render/gradient.h"
#include "engine/ui/event_interfaces.h"
#include "match/view/camera_aim_input.h"

namespace engine {
class Camera;
class Image;
class LineRenderer;
class Text;
class Transform;
}  // namespace engine

namespace golf {

class GameController;
class Player;
struct PlayerHoleResult;

class UIGBController : public SingletonComponent<UIGBController>,
                       public CameraAimInput,
                       public engine::IPointerEnterHandler,
                       public engine::IPointerExitHandler,
                       public engine::IPointerDownHandler,
                       public engine::IPointerUpHandler,
                       public engine::IBeginDragHandler,
                       public engine::IDragHandler,
                       public engine::IEndDragHandler {
 public:
  static constexpr float TextShowTime = 0.25f;     // label grow and shrink
  static constexpr float TextOnScreenTime = 1.0f;  // label hold
  // The pointer's height for the ground point stays inside this band of the screen, so a
  // finger at the top or bottom edge still aims at a sensible point.
  static constexpr float MinAimViewportY = 0.1f;
  static constexpr float MaxAimViewportY = 0.6f;

  // Authored.
  engine::ObjectPtr<engine::Transform> end;  // 3D marker at the end of the tension line
  engine::ObjectPtr<engine::LineRenderer> tensionLineRenderer;
  engine::ObjectPtr<engine::LineRenderer> tensionBackgroundLineRenderer;
  engine::ObjectPtr<engine::LineRenderer> aimLineRenderer;
  engine::ObjectPtr<engine::Image> endImage;   // knob at the end of the tension line
  engine::ObjectPtr<engine::Image> antsImage;  // hint ring around the ball
  engine::ObjectPtr<engine::Text> tensionText;  // development builds only
  engine::ObjectPtr<engine::Text> timerText;
  engine::ObjectPtr<engine::Text> waitingOpponentsText;
  engine::ObjectPtr<engine::Text> messageText;
  engine::ObjectPtr<engine::Text> timeIsUpText;
  engine::Color col = engine::Color::White();  // last tension colour
  engine::Gradient grad;                       // tension 0..1 to colour
  float xNoise = 0.01f;                        // tremble of the line end at high tension
  float zNoise = 0.01f;
  int pointsCount = 16;
  float startScale = 0.135f;  // knob scale at tension 0 and 1
  float maxScale = 1.5f;
  float imageToLineCoeff = 1.5f;  // line end width per unit of knob scale
  // Drag length in screen fractions that gives tension 1; every scene sets its own.
  float maxTension = 30;
  float maxTensionLineLength = 1;
  float maxAimLineLength = 1;
  float maxAntsScale = 2;  // hint ring at tension 0 and at the dead zone
  float minAntsScale = 0.8f;
  float tensionDeadZone = 0.3f;  // tensions at or below it do not shoot
  // The match whose shots and labels this HUD shows; the running match when unset. The match
  // controller outlives the scenes, so scenes cannot author this reference.
  engine::ObjectPtr<GameController> controller;
  // The participant whose ball the shots hit; the match's player when unset.
  engine::ObjectPtr<Player> you;

  // For the match controller.
  bool IsDraggingEnabled() const { return isDraggingEnabled; }
  // A change ends any drag at once: lines hidden, tension 0, BallDragChanged(false).
  void SetIsDraggingEnabled(bool enabled);
  bool TimerEnabled() const;
  void SetTimerEnabled(bool enabled);
  // The countdown shows only at 10 s and below.
  void SetTime(int time);
  void ShowAntsHint(float delay, float time, bool resetScale);
  void HideAntsHint();
  void AnimateStageText(int stageIndex);
  void AnimateGoText();
  void AnimateGreatText();
  void AnimateHoleText(int hits);
  void AnimateTimeIsUp();
  void ShowWaitingOpponentsText(bool show);
  // Before the results view: the HUD canvas draws through the main camera, which sees only UI.
  void RenderCanvasThroughCamera();

  // For the cameras and the input driver.
  engine::Vector2 BallScreenPosition() const { return ballScreenPosition; }
  bool NowDragging() const override { return nowDragging; }
  // Raises BallDragChanged when the value changes.
  void SetNowDragging(bool value);
  bool CursorOverBall() const override { return cursorOverBall; }
  void SetCursorOverBall(bool value) { cursorOverBall = value; }
  // Raised when the state switches a drag off through NowDragging (the cameras listen).
  engine::Event<bool>& BallDragChanged() override { return ballDragChanged; }
  float CurrentTension() const { return currentTension; }
  engine::Vector3 HitDirection() const { return hitDirection; }

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;

  void OnPointerEnter(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  // Nothing to do per move (Update reads the pointer), but only a drag handler receives drags.
  void OnDrag(engine::PointerEventData&) override {}
  void OnEndDrag(engine::PointerEventData& eventData) override;

 private:
  bool CanStartShot() const;
  void SubscribeToMatch(GameController& match);
  void OnPlayerHoleFinished(const PlayerHoleResult& result);
  void OnBallStopped();
  void UpdateDrag();
  void UpdateLines();
  void EnableLineRenderer(bool enabled);
  void AnimateMessage();
  engine::Vector3 BallPosition() const;
  engine::Vector2 PointerViewport() const;
  // The camera ray through the pointer, its height held between 10 % and 60 % of the screen.
  engine::Ray ClampedPointerRay() const;
  // Where the camera's view ray through `point` meets aimPln.
  engine::Vector3 ConvertToScreenPosition(const engine::Vector3& point) const;

  bool lineRendererEnabled = false;
  engine::Vector2 ballScreenPosition{0};
  bool isDraggingEnabled = false;
  bool cursorOverBall = false;
  bool nowDragging = false;
  float currentTension = 0;
  engine::Vector2 dragStart{0};
  engine::Plane pln;
  engine::Plane aimPln;
  engine::Vector3 tensionDirection{0};
  engine::Vector3 hitDirection{0};
  engine::ObjectPtr<engine::Camera> mainCamera;
  std::vector<engine::GradientColorKey> colorKeys;
  std::vector<engine::GradientAlphaKey> gradientAlphaKeys;
  engine::Tween waitingTextTween;
  engine::Tween timeIsUpTween;
  engine::Tween messageTween;
  engine::Event<bool> ballDragChanged;
  engine::CompositeDisposable subscriptions;
};

}  // namespace golf
