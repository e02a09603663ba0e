#pragma once
// Builds the free rewards popup (the free coins row, the four ladder panels, the reset countdown
// and the close button) and registers it under its name, so the popup lookup builds it on first
// use.
#include <array>
#include <optional>
#include <string>

#include "online/backend_delegates.h"

namespace engine {
class Transform;
}

namespace golf {

class FreeRewardsPopup;
class IRewardCounters;
class IRewardFlight;

struct FreeRewardsContent {
  // The ladder buttons' placements; they must match the service's ad identifiers.
  std::array<std::string, 4> ladderPlacements{"RewardedVideo_1", "RewardedVideo_2", "RewardedVideo_3",
                                              "RewardedVideo_4"};
  IRewardFlight* rewardMoveParticles = nullptr;
  IRewardCounters* topBar = nullptr;
  std::optional<BackendDelegates> backendCallbacks;
};

FreeRewardsPopup* BuildFreeRewardsPopup(engine::Transform* parent, FreeRewardsContent content);
// Registers the builder under "FreeRewards".
void RegisterFreeRewardsPopup(FreeRewardsContent content);

}  // namespace golf
