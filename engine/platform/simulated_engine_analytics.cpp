/*
 * Names analytics results as text and provides an analytics SDK whose events go to the log in the
 * data folder.
 */
#include "engine/platform/simulated_engine_analytics.h"

namespace engine {

const char* AnalyticsResultName(AnalyticsResult result) {
  switch (result) {
    case AnalyticsResult::Ok: return "Ok";
    case AnalyticsResult::NotInitialized: return "NotInitialized";
    case AnalyticsResult::AnalyticsDisabled: return "AnalyticsDisabled";
    case AnalyticsResult::TooManyItems: return "TooManyItems";
    case AnalyticsResult::SizeLimitReached: return "SizeLimitReached";
    case AnalyticsResult::TooManyRequests: return "TooManyRequests";
    case AnalyticsResult::InvalidData: return "InvalidData";
    case AnalyticsResult::UnsupportedPlatform: return "UnsupportedPlatform";
  }
  // Reached only by a value outside the cases above; without a default label, a compiler can warn
  // about an enumerator that has no case.
  return "Unknown";
}

std::shared_ptr<EngineAnalyticsSdk> CreateEngineAnalyticsSdk() {
  return std::make_shared<SimulatedEngineAnalytics>(AnalyticsLog::InDataFolder());
}

AnalyticsResult SimulatedEngineAnalytics::CustomEvent(const std::string& eventName, const AnalyticsParams& eventParams) {
  // A failure set through SetResult returns before the write, so a refused event leaves no line in
  // the log.
  if (result_ != AnalyticsResult::Ok) return result_;
  log_->Write("engine", "event", eventName, eventParams);
  return AnalyticsResult::Ok;
}

}  // namespace engine
