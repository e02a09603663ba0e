#pragma once
// The flight of reward icons: a few coins (cups, gems) pop out around a start point, fly in an
// arc to a counter of the top bar, squeeze and tilt on the way, make the counter pulse when they
// land and melt into it. Used by the results screen and the free rewards popup.
#include <memory>
#include <vector>

#include "economy/reward_flight.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/tween_sequence.h"

namespace engine {
class Image;
struct Sprite;
}  // namespace engine

namespace golf {

class UIRewardMoveParticles : public engine::Behaviour, public IRewardFlight {
 public:
  static constexpr const char* ArrivalSound = "Reward_Gold_Gain";

  // The first image is the template of the others.
  std::vector<engine::Image*> rewardParticles;
  std::shared_ptr<engine::Sprite> coinsImage, cupsImage, gemsImage;
  std::shared_ptr<engine::Sprite> rewardImage;
  engine::Transform* startPoint = nullptr;
  engine::Transform* endPoint = nullptr;
  // One per icon that reaches the end point.
  engine::Event<> RewardArrived;

  bool needPulse = true;
  engine::Vector3 areaSize{100, 100, 0};
  float appearScale = 1.5f;
  engine::Ease appearEase = engine::Ease::OutQuad;
  float baseDelayTime = 0.3f;
  float localDelayTime = 0.14f;
  float maximumDelayTime = 0.5f;
  float appearTime = 0.5f;
  float alphaPart = 0.5f;
  float scaleX = 0.7f;
  float rotateZ = 20;
  engine::Ease moveEaseX = engine::Ease::OutQuad;
  engine::Ease moveEaseY = engine::Ease::InQuad;
  float moveTime = 0.5f;
  float pulseScale = 1.3f;
  float pulseTime = 0.05f;
  float disappearTime = 0.2f;

  void Init(RewardType rewardType, engine::Transform* startPointTransform, engine::Transform* endPointTransform);
  void Show(int count);
  // The time delay is not used: the icons keep their own staggered delays.
  void Show(RewardType rewardType, engine::Transform* startPointTransform, engine::Transform* endPointTransform,
            int count, float timeDelay);
  void Show(RewardType rewardType, engine::Transform* startPointTransform, engine::Transform* endPointTransform,
            int count) override {
    Show(rewardType, startPointTransform, endPointTransform, count, 0);
  }
  bool IsFlying() const { return sequence.IsActive(); }

  void OnDestroy() override;

 private:
  void MakeParticles(int count);
  engine::Sequence FlightOf(engine::Image& icon, int index);

  engine::Sequence sequence;
};

}  // namespace golf
