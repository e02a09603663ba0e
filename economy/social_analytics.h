#pragma once
// Analytics provider over the social network SDK's app events. Events are sent only while the
// SDK is initialised; earlier ones are dropped.
#include <memory>

#include "economy/i_analytics_event_sender.h"
#include "engine/platform/social_sdk.h"

namespace golf {

class SocialAnalytics : public IAnalyticsEventSender {
 public:
  explicit SocialAnalytics(std::shared_ptr<engine::SocialSdk> sdk) : sdk(std::move(sdk)) {}
  // Once per run: initialises the SDK (or reports the activation when it already is) and
  // reports the activation again whenever the game is shown after being hidden.
  void Init() override;
  void CustomEvent(const std::string& eventName, const engine::AnalyticsParams& eventParams) override;
  bool SdkLoaded() const { return sdkLoaded; }

 private:
  void OnInitComplete();
  void OnGameShown(bool shown);

  std::shared_ptr<engine::SocialSdk> sdk;
  bool isInitCalled = false;
  bool sdkLoaded = false;
};

}  // namespace golf
