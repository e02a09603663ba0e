/*
 * Plays the prize as one timed sequence of fade in, hold and fade out, with the shine running
 * beside it as separate endless tweens. Those loops have no end of their own, so the sequence's
 * last callback stops them, and so does KillAnimations. The amount must be in goldCoinsValue
 * before AnimateReward runs, since that value decides whether anything plays. The completion
 * callback comes at the end of the sequence, or at once when there is no prize.
 */
#include "app/win_lose_reward.h"

#include <algorithm>

#include "app/ui_reward_move_particles.h"
#include "app/ui_tweens.h"
#include "engine/audio/audio_controller.h"
#include "engine/core/tween_shortcuts.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"

namespace golf {

void WinLoseReward::ShowReward(int goldCoins, std::function<void()> onCompleteCallback) {
  goldCoinsValue = goldCoins;
  SetRewardValues();
  AnimateReward(std::move(onCompleteCallback));
}

void WinLoseReward::SetRewardValues() {
  if (goldText) goldText->text = PlusText + std::to_string(goldCoinsValue);
}

// Clears the alphas only. Running tweens are not stopped here, and the scales are set again by
// AnimateReward.
void WinLoseReward::ResetReward() {
  if (shine) shine->alpha = 0;
  if (gold) gold->alpha = 0;
  if (particles) particles->alpha = 0;
}

void WinLoseReward::KillAnimations() {
  animateRewardSequence.Kill();
  StopShine();
}

void WinLoseReward::StopShine() {
  for (auto& tween : animateShineSequence) tween.Kill();
  animateShineSequence.clear();
}

void WinLoseReward::StartShine() {
  // Without this a second start would leave two turns working on the same transform.
  StopShine();
  if (shineMain) {
    // A full turn at constant speed ends at the angle it began with, so the endless loop restarts
    // without a visible jump.
    animateShineSequence.push_back(ui_tweens::TurnZ(*shineMain, -shineOneTurn, shineMainRotationDuration)
                                       .SetEase(engine::Ease::Linear)
                                       .SetLoops(-1));
  }
  if (shineCircle) {
    animateShineSequence.push_back(ui_tweens::TurnZ(*shineCircle, -shineOneTurn, shineCircleRotationDuration)
                                       .SetEase(engine::Ease::Linear)
                                       .SetLoops(-1));
  }
  if (shineLine) {
    animateShineSequence.push_back(
        engine::DOScale(*shineLine, engine::Vector3(shineLineMaxScale, shineLineMaxScale, 1), shineLineScaleDuration)
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1, engine::LoopType::Yoyo));
  }
}

void WinLoseReward::AnimateReward(std::function<void()> onCompleteCallback) {
  KillAnimations();
  // With a prize of 0 the callback runs inside this call, before it returns, and no sound or coin
  // flight starts.
  if (!isAnyReward()) {
    if (onCompleteCallback) onCompleteCallback();
    return;
  }
  StartShine();
  engine::AudioController::Play(RewardSound);
  // Only the scale is prepared here. To fade in from nothing the alphas must already be 0, which
  // is why WinLoseView::Show calls ResetReward first.
  if (gold) gold->transform().SetLocalScale(engine::Vector3(goldStartScale));
  // The fade-out of an earlier run shrinks the shine, so it's brought back to full size.
  if (shine) shine->transform().SetLocalScale({1, 1, 1});

  // A reference to the member, so everything added below lands in the sequence that KillAnimations
  // can stop.
  auto& s = animateRewardSequence = engine::Tweens::Sequence();
  s.SetLink(gameObject());
  // Appended to an empty sequence, so it runs at time 0. The flight keeps its own timing and does
  // not hold back the steps below.
  s.AppendCallback([this] {
    if (!goldParticle) return;
    goldParticle->Init(RewardType::Coins, nullptr, topBar ? topBar->Coins() : nullptr);
    goldParticle->Show(goldCountAnimation);
  });
  if (shine) s.Insert(0, ui_tweens::FadeGroup(*shine, 1, goldShineFadeInDuration));
  if (gold) {
    s.Insert(0, ui_tweens::FadeGroup(*gold, 1, goldFadeInDuration));
    s.Insert(0, engine::DOScale(gold->transform(), 1.0f, goldScaleDuration).SetEase(goldScaleEase));
  }
  if (particles) s.Insert(0, ui_tweens::FadeGroup(*particles, particlesMaxAlpha, goldShineFadeInDuration));
  const float shown = std::max({goldFadeInDuration, goldScaleDuration, goldShineFadeInDuration});
  // With the default values the slowest fade-in takes 0.3 s and the hold 0.8 s, so the fade-out
  // starts at 1.1 s and the final callback comes at 1.3 s.
  const float fadeOutAt = shown + goldShowInterval;
  if (shine) {
    s.Insert(fadeOutAt, ui_tweens::FadeGroup(*shine, 0, goldShineFadeOutDuration));
    // The value serves as a scale here: the shine shrinks to half its size while its alpha goes to
    // 0.
    s.Insert(fadeOutAt, engine::DOScale(shine->transform(), goldShineMinAlpha, goldShineFadeOutDuration));
  }
  if (gold) s.Insert(fadeOutAt, ui_tweens::FadeGroup(*gold, 0, goldFadeOutDuration));
  if (particles) s.Insert(fadeOutAt, ui_tweens::FadeGroup(*particles, 0, goldShineFadeOutDuration));
  // Waits for the longer of the two fade-outs, so neither is still running when the caller moves
  // on.
  s.InsertCallback(fadeOutAt + std::max(goldShineFadeOutDuration, goldFadeOutDuration),
                   [this, onCompleteCallback = std::move(onCompleteCallback)] {
                     StopShine();
                     if (onCompleteCallback) onCompleteCallback();
                   });
}

// The sequence callbacks capture this, so they must not stay pending once the component is
// disabled or destroyed.
void WinLoseReward::OnDisable() { KillAnimations(); }
void WinLoseReward::OnDestroy() { KillAnimations(); }

}  // namespace golf
