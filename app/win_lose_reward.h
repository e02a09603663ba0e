#pragma once
// The prize of the results screen: a turning shine behind the coin picture, the amount, a glow
// and coins flying from it into the top bar's coin counter. Nothing plays for a prize of 0.
#include <functional>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/tween_sequence.h"

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine

namespace golf {

class IRewardCounters;
class UIRewardMoveParticles;

class WinLoseReward : public engine::Behaviour {
 public:
  static constexpr const char* PlusText = "+ ";
  static constexpr const char* RewardSound = "Reward_Gold";

  engine::CanvasGroup* shine = nullptr;
  engine::Transform* shineMain = nullptr;
  engine::Transform* shineCircle = nullptr;
  engine::Transform* shineLine = nullptr;
  engine::CanvasGroup* gold = nullptr;
  engine::Text* goldText = nullptr;
  engine::CanvasGroup* particles = nullptr;
  UIRewardMoveParticles* goldParticle = nullptr;
  // Where the coins land: the course scene's top bar.
  IRewardCounters* topBar = nullptr;

  int goldCountAnimation = 5;
  float shineOneTurn = 360;
  float shineMainRotationDuration = 5;
  float shineCircleRotationDuration = 15;
  float shineLineMaxScale = 1.5f;
  float shineLineScaleDuration = 0.5f;
  float goldStartScale = 0.6f;
  float goldFadeInDuration = 0.3f;
  float goldScaleDuration = 0.3f;
  engine::Ease goldScaleEase = engine::Ease::InOutSine;
  float goldShineFadeInDuration = 0.3f;
  float goldShowInterval = 0.8f;
  float goldFadeOutDuration = 0.2f;
  float goldShineMinAlpha = 0.5f;
  float goldShineFadeOutDuration = 0.2f;
  float particlesMaxAlpha = 0.5f;

  int goldCoinsValue = 0;
  bool isAnyReward() const { return goldCoinsValue > 0; }
  bool IsAnimating() const { return animateRewardSequence.IsActive(); }

  void ShowReward(int goldCoins, std::function<void()> onCompleteCallback);
  void SetRewardValues();
  void AnimateReward(std::function<void()> onCompleteCallback);
  void ResetReward();
  void KillAnimations();

  void OnDisable() override;
  void OnDestroy() override;

 private:
  void StartShine();
  void StopShine();

  engine::Sequence animateRewardSequence;
  // Endless loops, so each runs on its own rather than inside a sequence.
  std::vector<engine::Tween> animateShineSequence;
};

}  // namespace golf
