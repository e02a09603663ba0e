/*
 * Connects the rewarded-ads SDK to the game service. Init registers this component as the SDK's
 * listener and starts the SDK, after which the SDK reports back through the OnAds methods. A
 * finished ad is counted in analytics and starts a reward request, and PassRewardOn raises
 * OnAdDidFinish once the reward arrives. A missing SDK is tolerated: queries answer false and
 * ShowAd does nothing.
 */
#include "economy/ads_service.h"

#include "economy/analytics_service.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/core/task.h"
#include "online/backend.h"

namespace golf {

AdsService::AdsService(std::shared_ptr<engine::RewardedAdsSdk> sdk, BackendDelegates callbacks)
    : goolgeGameId(engine::Settings::GetString("AdsGameId", "")), sdk(std::move(sdk)), callbacks(std::move(callbacks)) {}

void AdsService::Start() { engine::DontDestroyOnLoad(&gameObject()); }

void AdsService::OnDestroy() {
  // No null check is needed: listening becomes true only in Init, after the SDK was found to
  // exist.
  if (listening) sdk->RemoveListener(this);
  listening = false;
  SingletonComponent::OnDestroy();
}

void AdsService::Init() {
  // Desktop builds are development builds or runs from the editor: never real ads there.
  testMode = engine::Application::isDevelopmentBuild();
  if (!sdk || !sdk->IsSupported()) return;
  // Init may run again after another sign-in; the flag keeps this object from being added as a
  // listener twice, which could report each ad twice.
  if (!listening) {
    sdk->AddListener(this);
    listening = true;
  }
  sdk->Initialize(goolgeGameId, testMode);
}

void AdsService::ShowAd(const std::string& placementId) {
  if (!sdk) return;
  engine::Debug::Log("Ad " + placementId + " state " + engine::PlacementStateName(sdk->GetPlacementState(placementId)));
  sdk->Show(placementId);
}

bool AdsService::IsReady(const std::string& placementId) const { return sdk && sdk->IsReady(placementId); }
bool AdsService::IsShowing() const { return sdk && sdk->IsShowing(); }

void AdsService::OnAdsReady(const std::string& placementId) {
  engine::Debug::LogWarning("Ad " + placementId + " is Ready");
  OnAdBecameReady(placementId);
}

void AdsService::OnAdsDidError(const std::string& message) { engine::Debug::LogWarning("Ad has errors: " + message); }

void AdsService::OnAdsDidStart(const std::string& placementId) {
  engine::Debug::LogWarning("Ad " + placementId + " DidStart");
  OnAdDidStart(placementId);
}

namespace {
// The reward goes out only while the service still exists: the wait ends with the component.
engine::Task<void> PassRewardOn(engine::Task<std::optional<Reward>> request, engine::ObjectPtr<AdsService> self,
                                std::string placementId, engine::ShowResult result) {
  // The coroutine owns copies of its arguments, because the SDK's string reference need not
  // outlive the suspension here.
  std::optional<Reward> reward = co_await std::move(request);
  // The component may have been destroyed during the wait, so self is tested only after it. No
  // reward means the event is not raised.
  if (!self || !reward) co_return;
  engine::Debug::Log(placementId == AdsService::FreeCoinsPlacement ? std::string("AdFreeCoins successfull")
                                                                   : "Rewarded Ad " + placementId + " successfull!");
  self->OnAdDidFinish(placementId, result, *reward);
}
}  // namespace

void AdsService::OnAdsDidFinish(const std::string& placementId, engine::ShowResult result) {
  switch (result) {
    case engine::ShowResult::Finished: {
      // Counted before the reward is requested, so a watched ad is recorded even if the request
      // then fails.
      AnalyticsService::Instance().AdWatched(placementId);
      const bool freeCoins = placementId == FreeCoinsPlacement;
      engine::Task<std::optional<Reward>> request =
          freeCoins ? Backend::FreeCoins(callbacks) : Backend::AdsLadder(callbacks, placementId);
      engine::Debug::LogWarning("Ad " + placementId + " finished");
      PassRewardOn(std::move(request), engine::ObjectPtr<AdsService>(this), placementId, result);
      break;
    }
    // A skipped ad earns no reward and, unlike a failed one, sends no analytics event.
    case engine::ShowResult::Skipped:
      engine::Debug::LogWarning("Ad " + placementId + " skipped");
      break;
    case engine::ShowResult::Failed:
      engine::Debug::LogWarning("Ad " + placementId + " failed");
      AnalyticsService::Instance().AdFailed(placementId);
      break;
  }
}

}  // namespace golf
