/*
 * Turns a pull on the ball into a stroke and shows the match's messages, countdown and hints.
 * OnPointerDown stores where the drag began; while nowDragging is set, Update calls UpdateDrag,
 * which derives currentTension, hitDirection and the knob's position, and LateUpdate draws the
 * lines from those. OnPointerUp tidies the view but keeps a tension at or above the dead zone,
 * because OnEndDrag reads it for HitBall and then clears it. The match controller's events,
 * subscribed in OnEnable and dropped in OnDisable, drive the labels and isDraggingEnabled, which
 * decides whether a shot can start.
 */
#include "match/view/uigb_controller.h"

#include <algorithm>
#include <string>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/tween_manager.h"
#include "engine/core/tween_sequence.h"
#include "engine/core/tween_shortcuts.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/localization.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "match/ball_physics.h"
#include "match/game_controller.h"
#include "match/player.h"
#include "match/view/camera_controller.h"
#include "match/view/decimal_text.h"

namespace golf {

using engine::Vector2;
using engine::Vector3;

namespace {
// From this tension on the line end trembles.
constexpr float TrembleTension = 0.8f;
// The tension line is a little thinner than its coloured background.
constexpr float TensionLineWidthShare = 0.9f;
constexpr float AntsHintScale = 2;
constexpr float MinAntsHintTime = 0.3f;
constexpr float WaitingTextFadeTime = 0.25f;
// A countdown shows from this many seconds left.
constexpr int TimerVisibleFrom = 10;
// Pointer up and drag end bring the hint back this fast; a stopped ball a little slower.
constexpr float HintAfterReleaseTime = 0.3f;
constexpr float HintAfterStopTime = 0.4f;

// The number is set a quarter larger than the label through a rich-text tag: 3 becomes the
// translated term, a space and "<size=125%>3</size>".
std::string SizedNumber(const std::string& term, int number) {
  return engine::LocalizationManager::GetTranslation(term) + " <size=125%>" + std::to_string(number) + "</size>";
}

// A point where the ray meets the plane; the zero vector when it does not.
Vector3 PlanePoint(const engine::Plane& plane, const engine::Ray& ray) {
  float enter = 0;
  return plane.Raycast(ray, enter) ? ray.GetPoint(enter) : engine::Vectors::zero;
}

void SetUniformScale(engine::Transform& t, float scale) { t.SetLocalScale(Vector3(scale)); }
}  // namespace

// --- For the match controller ---

void UIGBController::SetIsDraggingEnabled(bool enabled) {
  // Only a real change resets the drag, so a repeated call with the same value does not disturb a
  // pull in progress. A change in either direction hides the lines and drops the tension.
  if (isDraggingEnabled == enabled) return;
  isDraggingEnabled = enabled;
  EnableLineRenderer(false);
  SetNowDragging(false);
  currentTension = 0;
}

bool UIGBController::TimerEnabled() const { return timerText && timerText->enabled(); }

void UIGBController::SetTimerEnabled(bool enabled) {
  if (timerText) timerText->SetEnabled(enabled);
}

void UIGBController::SetTime(int time) {
  if (!timerText) return;
  // At 10 the countdown is visible, at 11 it is hidden. The text is written either way.
  timerText->SetEnabled(time <= TimerVisibleFrom);
  timerText->text = std::to_string(time);
}

void UIGBController::ShowAntsHint(float delay, float time, bool resetScale) {
  if (!antsImage) return;
  auto& ring = antsImage->transform();
  // A ring tween still running would fight the new one over the scale, so it goes first.
  engine::Tweens::Kill(ring);
  if (auto* rt = antsImage->gameObject().GetComponent<engine::RectTransform>()) {
    rt->SetPivotScreenPosition(ballScreenPosition);
  }
  antsImage->gameObject().SetActive(true);
  // Without the reset the ring grows on from its present scale, which after a short pull is the
  // size UpdateDrag left it at.
  if (resetScale) SetUniformScale(ring, 0);
  engine::DOScale(ring, AntsHintScale, std::max(MinAntsHintTime, time)).SetEase(engine::Ease::OutQuad).SetDelay(delay);
  antsImage->color = engine::Color::White();
}

void UIGBController::HideAntsHint() {
  if (!antsImage) return;
  engine::Tweens::Kill(antsImage->transform());
  antsImage->gameObject().SetActive(false);
  // Back to zero, so that a later ShowAntsHint without a scale reset grows the ring from nothing.
  SetUniformScale(antsImage->transform(), 0);
}

void UIGBController::AnimateStageText(int stageIndex) {
  if (messageText) messageText->text = SizedNumber("Game/LabelStage", stageIndex);
  AnimateMessage();
}

void UIGBController::AnimateGoText() {
  if (messageText) messageText->text = engine::LocalizationManager::GetTranslation("Game/LabelGo");
  AnimateMessage();
}

void UIGBController::AnimateGreatText() {
  if (messageText) messageText->text = engine::LocalizationManager::GetTranslation("Game/LabelGreat");
  AnimateMessage();
}

void UIGBController::AnimateHoleText(int hits) {
  if (messageText) messageText->text = SizedNumber("Game/LabelHoleIn", hits);
  AnimateMessage();
}

// The stage, go, great and hole messages share this one label, and each caller sets the text
// before calling. The label grows from zero, holds for TextOnScreenTime and shrinks away again.
void UIGBController::AnimateMessage() {
  if (!messageText) return;
  // A new label cuts the previous one short.
  messageTween.Kill(true);
  auto& label = messageText->transform();
  SetUniformScale(label, 0);
  messageTween = engine::Tweens::Sequence()
                     .Append(engine::DOScale(label, 1.0f, TextShowTime))
                     .AppendInterval(TextOnScreenTime)
                     .Append(engine::DOScale(label, 0.0f, TextShowTime))
                     .SetLink(messageText->gameObject());
}

// Has its own label and tween, so it does not cut off a message run by AnimateMessage. The closing
// interval makes the sequence as long as that one: two TextShowTime plus one TextOnScreenTime.
void UIGBController::AnimateTimeIsUp() {
  if (!timeIsUpText) return;
  timeIsUpTween.Kill(true);
  auto& label = timeIsUpText->transform();
  SetUniformScale(label, 0);
  // It does not shrink: it vanishes the moment the hold ends.
  timeIsUpTween = engine::Tweens::Sequence()
                      .Append(engine::DOScale(label, 1.0f, TextShowTime))
                      .AppendInterval(TextOnScreenTime)
                      .AppendCallback([&label] { SetUniformScale(label, 0); })
                      .AppendInterval(TextShowTime)
                      .SetLink(timeIsUpText->gameObject());
}

void UIGBController::ShowWaitingOpponentsText(bool show) {
  if (!waitingOpponentsText) return;
  waitingTextTween.Kill(true);
  engine::Text* text = waitingOpponentsText.get();
  // The fade starts from the colour the text has now, and only its alpha is the target; the object
  // itself stays active.
  waitingTextTween = engine::Tweens::ToAlpha([text] { return text->color; }, [text](engine::Color c) { text->color = c; },
                                             show ? 1.0f : 0.0f, WaitingTextFadeTime)
                         .SetLink(text->gameObject());
}

// Called when the results are shown. The camera goes to the origin unrotated, the root canvas is
// drawn through it, and the culling mask leaves it only the UI layer, so the course is no longer
// drawn by this camera.
void UIGBController::RenderCanvasThroughCamera() {
  engine::Camera* camera = mainCamera ? mainCamera.get() : engine::Camera::main();
  if (!camera) return;
  camera->transform().SetPositionAndRotation(engine::Vectors::zero, engine::Quaternions::Identity());
  if (auto* canvas = GetComponentInParent<engine::Canvas>()) {
    engine::Canvas* root = canvas->rootCanvas();
    root->renderMode = engine::RenderMode::ScreenSpaceCamera;
    root->worldCamera = camera;
  }
  camera->cullingMask = engine::LayerMask::GetMask({"UI"});
}

void UIGBController::SetNowDragging(bool value) {
  if (nowDragging == value) return;
  nowDragging = value;
  ballDragChanged(value);
}

// --- Life ---

void UIGBController::OnEnable() {
  // References already set are kept; only empty ones are filled from the match. The player has to
  // be known before the ball subscription below, which is skipped without one.
  if (!controller) controller = GameController::DoesInstanceExist();
  if (controller) {
    if (!you) you = controller->You();
    SubscribeToMatch(*controller);
  }
  if (you && you->BallPhysics) {
    subscriptions.Add(you->BallPhysics->BallStopped.Subscribe([this](Vector3) { OnBallStopped(); }));
  }
}

// The handlers capture this, so they must not outlast the enabled time; clearing them also keeps
// the next OnEnable from subscribing twice.
void UIGBController::OnDisable() { subscriptions.Clear(); }

void UIGBController::SubscribeToMatch(GameController& match) {
  // Shots are possible exactly while the hole is being played.
  subscriptions.Add(match.StateChanged.Subscribe(
      [this](GameState next, GameState) { SetIsDraggingEnabled(next == GameState::InProgress); }));
  subscriptions.Add(match.StageStarted.Subscribe([this](int stage) { AnimateStageText(stage); }));
  subscriptions.Add(match.GoShown.Subscribe([this] { AnimateGoText(); }));
  subscriptions.Add(match.PlayerHoleFinished.Subscribe([this](const PlayerHoleResult& r) { OnPlayerHoleFinished(r); }));
  subscriptions.Add(match.TimerUpdated.Subscribe([this](int time) { SetTime(time); }));
  subscriptions.Add(match.TimerHidden.Subscribe([this] { SetTimerEnabled(false); }));
  subscriptions.Add(match.WaitingOpponentsShown.Subscribe([this](bool show) { ShowWaitingOpponentsText(show); }));
  subscriptions.Add(match.AntsHintShown.Subscribe(
      [this](float delay, float time, bool resetScale) { ShowAntsHint(delay, time, resetScale); }));
  subscriptions.Add(match.AntsHintHidden.Subscribe([this] { HideAntsHint(); }));
  subscriptions.Add(match.ResultsShown.Subscribe([this](SettingType, GameMode, int, int) { RenderCanvasThroughCamera(); }));
}

void UIGBController::OnPlayerHoleFinished(const PlayerHoleResult& result) {
  // Race is tested first, so a race result shows the great text whatever timeIsUp says.
  if (result.mode == GameMode::Race) {
    AnimateGreatText();
  } else if (result.timeIsUp) {
    AnimateTimeIsUp();
  } else {
    AnimateHoleText(result.strokes);
  }
}

void UIGBController::Start() {
  if (tensionText) tensionText->gameObject().SetActive(engine::Application::isDevelopmentBuild());
  if (tensionBackgroundLineRenderer) {
    // Working copies of the authored keys; UpdateDrag recolours them and writes them back to the
    // gradient every dragging frame.
    colorKeys = tensionBackgroundLineRenderer->colorGradient.colorKeys();
    gradientAlphaKeys = tensionBackgroundLineRenderer->colorGradient.alphaKeys();
  }
  mainCamera = engine::Camera::main();
  const Vector3 ball = BallPosition();
  pln = engine::Plane(engine::Vectors::up, ball);
  aimPln = pln;
  const int points = std::max(2, pointsCount);
  for (engine::LineRenderer* line : {tensionLineRenderer.get(), tensionBackgroundLineRenderer.get()}) {
    if (!line) continue;
    line->SetPositionCount(points);
    line->SetWidth(line->startWidth(), imageToLineCoeff * startScale);
  }
  if (endImage) SetUniformScale(endImage->transform(), startScale);
  // Shown once, so the switch below really hides them whatever the authored state was.
  lineRendererEnabled = true;
  EnableLineRenderer(false);
}

void UIGBController::OnBallStopped() {
  // The hint marks a ball that can be played, seen from the ball camera (from the finish camera
  // the ball may be far off screen); a ball that stops in the cup has nothing left to play.
  if (!isDraggingEnabled) return;
  const CameraController* cameras = CameraController::DoesInstanceExist();
  // With no camera controller around, the hint is shown as well.
  if (!cameras || cameras->CurrentCameraType() == CameraType::BallCamera) ShowAntsHint(0, HintAfterStopTime, true);
}

// --- Every frame ---

void UIGBController::Update() {
  if (!mainCamera) mainCamera = engine::Camera::main();
  if (you && you->ballGraphics && mainCamera) {
    // Refreshed every frame, dragging or not, because ShowAntsHint places the ring from this
    // stored position.
    ballScreenPosition = Vector2(mainCamera->WorldToScreenPoint(you->ballGraphics->transform().position()));
    if (antsImage) {
      if (auto* rt = antsImage->gameObject().GetComponent<engine::RectTransform>()) {
        rt->SetPivotScreenPosition(ballScreenPosition);
      }
    }
  }
  if (tensionText) tensionText->text = "Tension: " + DecimalText(currentTension);
  if (nowDragging) UpdateDrag();
}

void UIGBController::UpdateDrag() {
  if (!mainCamera || !you || !you->BallPhysics) return;
  EnableLineRenderer(true);

  if (antsImage) {
    // currentTension is still the value from the previous run here, since this frame's is worked
    // out further down. Below the dead zone the ring shrinks as the pull grows: with a dead zone
    // of 0.2 and a tension of 0.05, t is 0.25, a quarter of the way from maxAntsScale to
    // minAntsScale. From the dead zone on it is hidden.
    if (currentTension >= tensionDeadZone) {
      antsImage->gameObject().SetActive(false);
      engine::Color c = antsImage->color;
      c.a = 1;
      antsImage->color = c;
    } else {
      antsImage->gameObject().SetActive(true);
      const float t = tensionDeadZone > 0 ? currentTension / tensionDeadZone : 1.0f;
      SetUniformScale(antsImage->transform(), engine::Mathf::Lerp(maxAntsScale, minAntsScale, t));
    }
  }

  const Vector3 ball = BallPosition();
  const engine::Ray ray = ClampedPointerRay();
  // pln serves twice, and each PlanePoint call depends on its value at that moment. First it faces
  // the camera through the ball, which gives the knob a place under the finger; below it becomes
  // the level ground, which gives the shot's direction.
  pln = engine::Plane(-mainCamera->transform().forward(), ball);
  tensionDirection = PlanePoint(pln, ray) - ball;

  // Measured between raw pointer positions in viewport units, not from the clamped ray, so the
  // aiming band does not limit the tension. With a maxTension of 0.25, a drag of 0.1 gives 0.4,
  // and one of 0.25 or more gives 1.
  const float dragLength = engine::Distance(dragStart, PointerViewport());
  currentTension = maxTension > 0 ? engine::Mathf::Clamp01(dragLength / maxTension) : 0.0f;

  // The length is capped but the direction kept: with a cap of 2, a pull of 3 draws a line of 2.
  // hitDirection below is given the same length.
  const float m = engine::Mathf::Clamp(engine::Magnitude(tensionDirection), 0.0f, maxTensionLineLength);
  tensionDirection = engine::Normalized(tensionDirection) * m;

  pln = engine::Plane(engine::Vectors::up, ball);
  const Vector3 ground = PlanePoint(pln, ray);
  // From the pointer's ground point towards the ball, so pulling back sends the ball forward.
  hitDirection = engine::Normalized(ball - ground) * m;

  Vector3 p = ball + tensionDirection;
  if (currentTension >= TrembleTension) {
    // Only the drawn end point is shaken, by up to the noise range times the tension; hitDirection
    // is already fixed, so the shot does not tremble. The lines do, because UpdateLines reads this
    // position back from end.
    p += Vector3(engine::Random::Range(-xNoise, xNoise), 0, engine::Random::Range(-zNoise, zNoise)) * currentTension;
  }
  if (end) end->SetPosition(p);
  const engine::Color c = grad.Evaluate(currentTension);
  col = c;
  if (endImage) {
    SetUniformScale(endImage->transform(), engine::Mathf::Lerp(startScale, maxScale, currentTension));
    if (auto* rt = endImage->gameObject().GetComponent<engine::RectTransform>()) {
      rt->SetPivotScreenPosition(Vector2(mainCamera->WorldToScreenPoint(p)));
    }
    endImage->color = c;
  }
  if (tensionBackgroundLineRenderer && !colorKeys.empty() && !gradientAlphaKeys.empty()) {
    // The background fades in from the ball towards the knob, in the knob's colour.
    for (auto& key : colorKeys) key.color = c;
    // Only the outer keys get a new alpha; any keys between them keep the authored one.
    gradientAlphaKeys.front().alpha = 0;
    gradientAlphaKeys.back().alpha = c.a;
    tensionBackgroundLineRenderer->colorGradient.SetKeys(colorKeys, gradientAlphaKeys);
  }
}

void UIGBController::LateUpdate() {
  // A position count of zero is how EnableLineRenderer hides the lines, so there is nothing to lay
  // out.
  if (!tensionLineRenderer || tensionLineRenderer->positionCount() == 0) return;
  if (!isDraggingEnabled || !you || !you->BallPhysics || you->BallPhysics->IsMoving() || !end) return;
  UpdateLines();
}

void UIGBController::UpdateLines() {
  const Vector3 ball = BallPosition();
  const Vector3 toEnd = end->position() - ball;
  const float aimLength = maxAimLineLength * currentTension;
  // The far end of the line is as wide as the knob, whose scale UpdateDrag has set from the
  // tension.
  const float knobScale = endImage ? endImage->transform().localScale().x : startScale;

  auto drawTension = [&](engine::LineRenderer& line, float widthShare) {
    const int n = line.positionCount();
    for (int i = 0; i < n; ++i) {
      // Points are spread evenly and the last is the knob itself: five points over a length of 2
      // lie at 0, 0.5, 1, 1.5 and the end. Testing for the last point first also keeps a
      // single-point line from dividing by zero.
      const Vector3 point = i == n - 1 ? end->position()
                                        : ball + engine::Normalized(toEnd) * (static_cast<float>(i) * engine::Magnitude(toEnd) /
                                                                             static_cast<float>(n - 1));
      line.SetPosition(i, point);
    }
    line.SetWidth(line.startWidth(), knobScale * imageToLineCoeff * widthShare);
  };
  drawTension(*tensionLineRenderer, TensionLineWidthShare);
  if (tensionBackgroundLineRenderer && tensionBackgroundLineRenderer->positionCount() > 0) {
    drawTension(*tensionBackgroundLineRenderer, 1.0f);
  }

  if (!aimLineRenderer || !mainCamera) return;
  // Must be set before the loop, because ConvertToScreenPosition projects onto this plane.
  aimPln = engine::Plane(-mainCamera->transform().forward(), ball);
  const Vector3 aim = engine::Normalized(hitDirection);
  const int aimCount = aimLineRenderer->positionCount();
  for (int i = 0; i < aimCount; ++i) {
    // The line grows with the tension: with a maxAimLineLength of 4 and a tension of 0.5 it is 2
    // long, and five points lie 0.5 apart. A single point stays on the ball.
    const float along = aimCount > 1 ? static_cast<float>(i) * aimLength / static_cast<float>(aimCount - 1) : 0.0f;
    aimLineRenderer->SetPosition(i, ConvertToScreenPosition(ball + aim * along));
  }
}

// Moves a world point along the camera's line of sight onto aimPln. It keeps its place on screen,
// but all the points then lie in one plane facing the camera through the ball. The result is a
// world position, not pixels.
Vector3 UIGBController::ConvertToScreenPosition(const Vector3& point) const {
  if (!mainCamera) return engine::Vectors::zero;
  return PlanePoint(aimPln, mainCamera->ScreenPointToRay(mainCamera->WorldToScreenPoint(point)));
}

// --- Pointer ---

bool UIGBController::CanStartShot() const {
  return isDraggingEnabled && you && you->BallPhysics && !you->BallPhysics->IsMoving();
}

void UIGBController::OnPointerEnter(engine::PointerEventData&) { cursorOverBall = true; }
void UIGBController::OnPointerExit(engine::PointerEventData&) { cursorOverBall = false; }

void UIGBController::OnPointerDown(engine::PointerEventData& eventData) {
  if (!CanStartShot() || !mainCamera) return;
  // Kept in viewport units, the same as PointerViewport, so the tension depends on the share of
  // the screen crossed and not on its resolution.
  dragStart = Vector2(mainCamera->ScreenToViewportPoint(Vector3(eventData.position, 0)));
  // The drag drives the ring from now on.
  if (antsImage) engine::Tweens::Kill(antsImage->transform());
  nowDragging = true;
}

void UIGBController::OnBeginDrag(engine::PointerEventData&) {
  if (!CanStartShot()) return;
  nowDragging = true;
}

void UIGBController::OnPointerUp(engine::PointerEventData&) {
  if (!CanStartShot()) return;
  // A pull short of the dead zone is dropped here, so OnEndDrag then finds zero and does not hit.
  // Any other tension is left alone, because OnEndDrag still needs it.
  if (currentTension < tensionDeadZone) {
    currentTension = 0;
    ShowAntsHint(0, HintAfterReleaseTime, false);
  } else {
    HideAntsHint();
  }
  EnableLineRenderer(false);
  nowDragging = false;
}

void UIGBController::OnEndDrag(engine::PointerEventData&) {
  if (!CanStartShot()) return;
  // A shot needs more than the dead zone: a drag that only reaches it is a cancel.
  if (currentTension > tensionDeadZone) {
    you->BallPhysics->HitBall(hitDirection, currentTension);
  } else {
    ShowAntsHint(0, HintAfterReleaseTime, false);
  }
  EnableLineRenderer(false);
  nowDragging = false;
  // Cleared only after HitBall has used it, so the next press starts from no tension.
  currentTension = 0;
}

// --- Helpers ---

void UIGBController::EnableLineRenderer(bool enabled) {
  // Update asks for the lines on every dragging frame; the early return keeps that from resetting
  // the point counts each time.
  if (lineRendererEnabled == enabled) return;
  lineRendererEnabled = enabled;
  if (endImage) endImage->gameObject().SetActive(enabled);
  if (end) end->gameObject().SetActive(enabled);
  const int points = enabled ? pointsCount : 0;
  for (engine::LineRenderer* line : {tensionLineRenderer.get(), tensionBackgroundLineRenderer.get(), aimLineRenderer.get()}) {
    if (line) line->SetPositionCount(points);
  }
}

Vector3 UIGBController::BallPosition() const {
  // The origin stands in when there is no player or ball, so callers that need a real ball check
  // for it first, as UpdateDrag and LateUpdate do.
  return you && you->BallPhysics ? you->BallPhysics->transform().position() : engine::Vectors::zero;
}

Vector2 UIGBController::PointerViewport() const {
  if (!mainCamera) return Vector2(0);
  return Vector2(mainCamera->ScreenToViewportPoint(engine::Input::mousePosition()));
}

// Holds the height inside the aiming band while the sideways position follows the pointer freely.
// mainCamera must be set; UpdateDrag checks it before calling.
engine::Ray UIGBController::ClampedPointerRay() const {
  Vector2 viewport = PointerViewport();
  viewport.y = engine::Mathf::Clamp(viewport.y, MinAimViewportY, MaxAimViewportY);
  return mainCamera->ViewportPointToRay(Vector3(viewport, 0));
}

}  // namespace golf
