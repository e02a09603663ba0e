#pragma once
// The rewarded-video ads SDK as the game uses it: placements that become ready, are shown, and
// finish watched, skipped or failed. On a desktop the simulation of simulated_rewarded_ads.h
// serves it; a phone build replaces that one file with the real SDK's adapter.
#include <memory>
#include <string>

namespace engine {

// The result of a shown ad; the numbers are the SDK's.
enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

enum class PlacementState { Ready = 0, NotAvailable = 1, Disabled = 2, Waiting = 3, NoFill = 4 };
const char* PlacementStateName(PlacementState state);

// Called on the main thread.
class IRewardedAdsListener {
 public:
  virtual ~IRewardedAdsListener() = default;
  virtual void OnAdsReady(const std::string& placementId) = 0;
  virtual void OnAdsDidError(const std::string& message) = 0;
  virtual void OnAdsDidStart(const std::string& placementId) = 0;
  virtual void OnAdsDidFinish(const std::string& placementId, ShowResult result) = 0;
};

class RewardedAdsSdk {
 public:
  virtual ~RewardedAdsSdk() = default;
  virtual bool IsSupported() const = 0;
  // The listener must outlive its registration; RemoveListener before it goes.
  virtual void AddListener(IRewardedAdsListener* listener) = 0;
  virtual void RemoveListener(IRewardedAdsListener* listener) = 0;
  virtual void Initialize(const std::string& gameId, bool testMode) = 0;
  virtual bool IsInitialized() const = 0;
  virtual bool IsReady(const std::string& placementId) const = 0;
  virtual PlacementState GetPlacementState(const std::string& placementId) const = 0;
  virtual void Show(const std::string& placementId) = 0;
  virtual bool IsShowing() const = 0;
};

// The SDK of this platform.
std::shared_ptr<RewardedAdsSdk> CreateRewardedAdsSdk();

}  // namespace engine
