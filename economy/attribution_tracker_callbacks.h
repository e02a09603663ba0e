#pragma once
// Receives the attribution SDK's callbacks. New conversion data goes to the game service, which
// keeps it in the profile; data the profile already holds is not sent again.
#include <string>

#include "engine/core/component.h"
#include "engine/platform/attribution_sdk.h"
#include "online/backend_delegates.h"

namespace golf {

class AttributionTrackerCallbacks : public engine::Behaviour, public engine::IAttributionCallbacks {
 public:
  explicit AttributionTrackerCallbacks(BackendDelegates callbacks) : callbacks(std::move(callbacks)) {}

  void onConversionDataSuccess(const std::string& conversionData) override;
  void onConversionDataFail(const std::string& error) override;
  void onAppOpenAttribution(const std::string& attributionData) override;
  void onAppOpenAttributionFailure(const std::string& error) override;

 private:
  BackendDelegates callbacks;
};

}  // namespace golf
