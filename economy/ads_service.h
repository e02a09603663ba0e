#pragma once
// Rewarded-video ads: initialises the ads SDK, shows a placement, and when an ad was watched to
// the end asks the game service for its reward (free coins for "AdFreeCoins", the ladder for any
// other placement) and hands the reward to whoever listens.
#include <memory>
#include <string>

#include "common/singleton_component.h"
#include "engine/core/event.h"
#include "engine/platform/rewarded_ads.h"
#include "online/backend_delegates.h"
#include "online/backend_records.h"

namespace golf {

class AdsService : public SingletonComponent<AdsService>, public engine::IRewardedAdsListener {
 public:
  static constexpr const char* FreeCoinsPlacement = "AdFreeCoins";

  // The SDK and the failure dialogs of the game API calls come from whoever builds the scene.
  AdsService(std::shared_ptr<engine::RewardedAdsSdk> sdk, BackendDelegates callbacks);

  // After a successful sign-in. Without SDK support on the device nothing happens and no ad will
  // ever be ready.
  void Init();
  // Callers check readiness first.
  void ShowAd(const std::string& placementId);
  bool IsReady(const std::string& placementId) const;
  // An ad is playing at the moment.
  bool IsShowing() const;

  // The game identifier given to the SDK (the "AdsGameId" setting when present).
  std::string goolgeGameId;
  bool testMode = true;

  engine::Event<std::string> OnAdBecameReady;
  engine::Event<std::string> OnAdDidStart;
  // Watched to the end and rewarded by the service.
  engine::Event<std::string, engine::ShowResult, Reward> OnAdDidFinish;

  void OnAdsReady(const std::string& placementId) override;
  void OnAdsDidError(const std::string& message) override;
  void OnAdsDidStart(const std::string& placementId) override;
  void OnAdsDidFinish(const std::string& placementId, engine::ShowResult result) override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<engine::RewardedAdsSdk> sdk;
  BackendDelegates callbacks;
  bool listening = false;
};

}  // namespace golf
