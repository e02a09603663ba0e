/*
 * Passes events to the engine's SDK and logs a failed send by name, since CustomEvent returns
 * nothing to its caller.
 */
#include "economy/engine_analytics.h"

#include "engine/core/log.h"

namespace golf {

void EngineAnalytics::CustomEvent(const std::string& eventName, const engine::AnalyticsParams& eventParams) {
  const engine::AnalyticsResult result = sdk->CustomEvent(eventName, eventParams);
  if (result != engine::AnalyticsResult::Ok) {
    engine::Debug::LogWarning("Analytics event " + eventName + " was not sent: " + engine::AnalyticsResultName(result));
  }
}

}  // namespace golf
