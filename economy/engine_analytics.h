#pragma once
// Analytics provider over the engine's own analytics service.
#include <memory>

#include "economy/i_analytics_event_sender.h"
#include "engine/platform/engine_analytics_sdk.h"

namespace golf {

class EngineAnalytics : public IAnalyticsEventSender {
 public:
  explicit EngineAnalytics(std::shared_ptr<engine::EngineAnalyticsSdk> sdk) : sdk(std::move(sdk)) {}
  void Init() override {}
  // A result other than Ok is logged as a warning and goes no further.
  void CustomEvent(const std::string& eventName, const engine::AnalyticsParams& eventParams) override;

 private:
  std::shared_ptr<engine::EngineAnalyticsSdk> sdk;
};

}  // namespace golf
