/*
 * Flies a number of reward icons from a start point to an end point and switches its object off
 * after the last one. Init chooses the sprite and the points, MakeParticles makes the icons, and
 * FlightOf builds one timeline for each, all joined in a single sequence. The first entry of
 * rewardParticles is the template: it survives from show to show, while the others are rebuilt.
 */
#include "app/ui_reward_move_particles.h"

#include "app/ui_tweens.h"
#include "engine/audio/audio_controller.h"
#include "app/random_range.h"
#include "engine/core/tween_shortcuts.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace golf {

using engine::Vector2;
using engine::Vector3;

void UIRewardMoveParticles::Init(RewardType rewardType, engine::Transform* startPointTransform,
                                 engine::Transform* endPointTransform) {
  switch (rewardType) {
    case RewardType::Coins: rewardImage = coinsImage; break;
    case RewardType::Cups: rewardImage = cupsImage; break;
    case RewardType::Gems: rewardImage = gemsImage; break;
  }
  endPoint = endPointTransform;
  // A null start keeps the earlier one, while the end point is replaced even by null; the icons
  // then fly back to where they started.
  if (startPointTransform) startPoint = startPointTransform;
  // Only the template gets the sprite; MakeParticles copies it to the rest, so Init has to come
  // first.
  if (!rewardParticles.empty() && rewardParticles.front()) rewardParticles.front()->sprite = rewardImage;
}

void UIRewardMoveParticles::Show(RewardType rewardType, engine::Transform* startPointTransform,
                                 engine::Transform* endPointTransform, int count, float /*timeDelay*/) {
  Init(rewardType, startPointTransform, endPointTransform);
  Show(count);
}

void UIRewardMoveParticles::MakeParticles(int count) {
  // Relies on Show having checked that the template exists.
  engine::Image* first = rewardParticles.front();
  for (size_t i = 1; i < rewardParticles.size(); ++i) engine::Destroy(&rewardParticles[i]->gameObject());
  rewardParticles.resize(1);
  const auto& templateRect = *first->GetComponent<engine::RectTransform>();
  // The template counts as one: for five icons four copies are made, for one icon none.
  while (static_cast<int>(rewardParticles.size()) < count) {
    engine::GameObject* copy = engine::CreateUIObject(first->gameObject().name, first->transform().parent());
    auto& rect = *copy->GetComponent<engine::RectTransform>();
    rect.anchorMin = templateRect.anchorMin;
    rect.anchorMax = templateRect.anchorMax;
    rect.pivot = templateRect.pivot;
    rect.sizeDelta = templateRect.sizeDelta;
    auto* image = copy->AddComponent<engine::Image>();
    image->sprite = first->sprite;
    image->preserveAspect = first->preserveAspect;
    // The flying icons must not catch clicks meant for what lies beneath.
    image->raycastTarget = false;
    rewardParticles.push_back(image);
  }
}

engine::Sequence UIRewardMoveParticles::FlightOf(engine::Image& icon, int index) {
  engine::Transform& t = icon.transform();
  auto& rect = *icon.GetComponent<engine::RectTransform>();
  // Both positions are read once, now; a point that moves later is not followed.
  const Vector3 start = startPoint ? startPoint->position() : t.position();
  const Vector3 end = endPoint ? endPoint->position() : start;
  ui_tweens::PlaceAtWorld(rect, start);
  // Transparent from the start, so the icon stays unseen while it waits for its turn.
  icon.color = engine::Color(1, 1, 1, 0);
  t.SetLocalScale(Vector3(appearScale));
  t.SetLocalEulerAngles({0, 0, 0});
  icon.gameObject().SetActive(true);

  engine::Sequence flight = engine::Tweens::Sequence();
  // Staggers the icons: with a localDelayTime of 0.1, the icon at index 3 waits 0.3 s on top of
  // the base delay and its random share.
  flight.AppendInterval(baseDelayTime + static_cast<float>(index) * localDelayTime +
                        RandomRange(0.0f, maximumDelayTime));
  if (appearTime > 0) {
    // A random point of the area around the start, along the start point's own axes.
    const Vector3 right = startPoint ? startPoint->TransformVector({1, 0, 0}) : Vector3(1, 0, 0);
    const Vector3 up = startPoint ? startPoint->TransformVector({0, 1, 0}) : Vector3(0, 1, 0);
    // Half the size each way centres the area on the start: a width of 200 gives offsets from -100
    // to 100.
    const Vector3 spot = start + right * RandomRange(-areaSize.x / 2, areaSize.x / 2) +
                         up * RandomRange(-areaSize.y / 2, areaSize.y / 2);
    const Vector2 spotAnchored = ui_tweens::AnchoredPositionAt(rect, spot);
    flight.Append(ui_tweens::MoveAnchoredX(rect, spotAnchored.x, appearTime).SetEase(appearEase));
    flight.Join(ui_tweens::MoveAnchoredY(rect, spotAnchored.y, appearTime).SetEase(appearEase));
    flight.Join(ui_tweens::FadeGraphic(icon, 1, appearTime * alphaPart));
  }
  const Vector2 endAnchored = ui_tweens::AnchoredPositionAt(rect, end);
  // The tracks below run side by side, so they are inserted relative to this moment; appending
  // would play them one after another.
  const float flightStart = flight.Duration(false);
  // X and Y move separately, so different eases bend the path into a curve.
  flight.Insert(flightStart, ui_tweens::MoveAnchoredX(rect, endAnchored.x, moveTime).SetEase(moveEaseX));
  flight.Insert(flightStart, ui_tweens::MoveAnchoredY(rect, endAnchored.y, moveTime).SetEase(moveEaseY));
  // Runs once per icon, at the moment its movement ends, not when it has faded.
  flight.InsertCallback(flightStart + moveTime, [this] {
    engine::AudioController::Play(ArrivalSound);
    RewardArrived();
  });
  const float half = moveTime / 2;
  // Stretches the width by scaleX in the first half of the flight and restores it in the second.
  flight.Insert(flightStart, engine::DOScale(t, Vector3(appearScale * scaleX, appearScale, 1), half));
  flight.Insert(flightStart + half, engine::DOScale(t, Vector3(appearScale, appearScale, 1), half));
  flight.Insert(flightStart, ui_tweens::TurnZ(t, -rotateZ, half));
  // Starts at three quarters and takes half of moveTime, so the icon is upright again at 1.25
  // moveTime, which is when the pulse begins.
  flight.Insert(flightStart + moveTime * 0.75f, ui_tweens::TurnZ(t, 0, half));
  if (needPulse && endPoint) {
    engine::Transform* target = endPoint;
    const float pulseAt = flightStart + moveTime * 1.25f;
    flight.Insert(pulseAt, engine::DOScale(*target, pulseScale, pulseTime));
    flight.Insert(pulseAt + pulseTime, engine::DOScale(*target, 1.0f, pulseTime));
  }
  // Melts into the end point: its size there, fading out.
  const float own = t.lossyScale().x / std::max(t.localScale().x, 1e-6f);
  const float endScale = endPoint ? endPoint->localScale().x * endPoint->lossyScale().x / std::max(own, 1e-6f) : 1;
  // The end of everything inserted so far, so fading waits for the turn back and for the pulse, if
  // there is one.
  const float melt = flight.Duration(false);
  flight.Insert(melt, engine::DOScale(t, endScale, disappearTime));
  flight.Insert(melt, ui_tweens::FadeGraphic(icon, 0, disappearTime));
  return flight;
}

void UIRewardMoveParticles::Show(int count) {
  // Called directly, this overload reuses the sprite and points of the last Init.
  if (rewardParticles.empty() || !rewardParticles.front() || count <= 0) return;
  MakeParticles(count);
  sequence.Complete();
  sequence.Kill();
  // Has to follow Complete, which can run the previous show's OnComplete and switch the object
  // off.
  gameObject().SetActive(true);
  sequence = engine::Tweens::Sequence();
  sequence.SetLink(gameObject());
  // All flights start at 0, because each carries its own delay; the slowest one sets the total
  // length.
  for (int i = 0; i < count; ++i) sequence.Insert(0, FlightOf(*rewardParticles[i], i));
  sequence.OnComplete([this] { gameObject().SetActive(false); });
}

// The callbacks capture this object, so none may remain once it is destroyed.
void UIRewardMoveParticles::OnDestroy() { sequence.Kill(); }

}  // namespace golf
