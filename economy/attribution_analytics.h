#pragma once
// Analytics provider over the install-attribution SDK. Its Init also creates the object that
// receives the SDK's callbacks (AttributionTrackerCallbacks), which reports the install's
// conversion data to the game service.
#include <memory>
#include <string>

#include "economy/i_analytics_event_sender.h"
#include "engine/platform/attribution_sdk.h"
#include "online/backend_delegates.h"

namespace golf {

class AttributionAnalytics : public IAnalyticsEventSender {
 public:
  // The name of the callback object the SDK looks for.
  static constexpr const char* CallbackObjectName = "AttributionTrackerCallbacks";
  // The developer key is the "AttributionDevKey" setting; callbacks show the failures of the
  // report to the game service.
  AttributionAnalytics(std::shared_ptr<engine::AttributionSdk> sdk, BackendDelegates callbacks);

  // Once per run; needs a running engine for the callback object.
  void Init() override;
  // Every value is sent as its text; no parameters send an empty dictionary.
  void CustomEvent(const std::string& eventName, const engine::AnalyticsParams& eventParams) override;

 private:
  std::shared_ptr<engine::AttributionSdk> sdk;
  BackendDelegates callbacks;
  std::string devKey;
  bool isInitCalled = false;
};

}  // namespace golf
