#pragma once
// The engine's own analytics service: custom events with parameters.
#include <memory>
#include <string>

#include "engine/platform/analytics_params.h"

namespace engine {

enum class AnalyticsResult {
  Ok = 0,
  NotInitialized = 1,
  AnalyticsDisabled = 2,
  TooManyItems = 3,
  SizeLimitReached = 4,
  TooManyRequests = 5,
  InvalidData = 6,
  UnsupportedPlatform = 7,
};
const char* AnalyticsResultName(AnalyticsResult result);

class EngineAnalyticsSdk {
 public:
  virtual ~EngineAnalyticsSdk() = default;
  virtual AnalyticsResult CustomEvent(const std::string& eventName, const AnalyticsParams& eventParams) = 0;
};

// The service of this platform.
std::shared_ptr<EngineAnalyticsSdk> CreateEngineAnalyticsSdk();

}  // namespace engine
