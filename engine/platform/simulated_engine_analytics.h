#pragma once
// The desktop's engine analytics: every event becomes a line of the local analytics log.
#include <memory>

#include "engine/platform/analytics_log.h"
#include "engine/platform/engine_analytics_sdk.h"

namespace engine {

class SimulatedEngineAnalytics : public EngineAnalyticsSdk {
 public:
  explicit SimulatedEngineAnalytics(std::shared_ptr<AnalyticsLog> log) : log_(std::move(log)) {}
  // A log that cannot be written does not make the event fail: the service would have sent it.
  AnalyticsResult CustomEvent(const std::string& eventName, const AnalyticsParams& eventParams) override;
  // What every later event answers; for tests of the callers' failure handling.
  void SetResult(AnalyticsResult result) { result_ = result; }

 private:
  std::shared_ptr<AnalyticsLog> log_;
  AnalyticsResult result_ = AnalyticsResult::Ok;
};

}  // namespace engine
