#pragma once
// What the free rewards popup needs from the menu around it to show a reward arriving: the
// flight of reward icons (the results screen's effect) and the top bar's currency counters it
// lands on.
namespace engine {
class Transform;
}

namespace golf {

enum class RewardType { Coins = 0, Cups = 1, Gems = 2 };

class IRewardFlight {
 public:
  virtual ~IRewardFlight() = default;
  // Flies `count` icons of the reward from the start point to the end point.
  virtual void Show(RewardType rewardType, engine::Transform* startPoint, engine::Transform* endPoint, int count) = 0;
};

class IRewardCounters {
 public:
  virtual ~IRewardCounters() = default;
  virtual engine::Transform* Coins() = 0;
  virtual engine::Transform* Gems() = 0;
};

}  // namespace golf
