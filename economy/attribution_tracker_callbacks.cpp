/*
 * Logs what the attribution SDK reports and passes new conversion data on to the game service;
 * failures and app-open data go no further than the log.
 */
#include "economy/attribution_tracker_callbacks.h"

#include "engine/core/log.h"
#include "model/profile.h"
#include "online/backend.h"

namespace golf {

void AttributionTrackerCallbacks::onConversionDataSuccess(const std::string& conversionData) {
  engine::Debug::Log("Attribution conversion data: " + conversionData);
  // The comparison is of the exact text, so the same data written with another key order counts as
  // new and is sent.
  if (conversionData == Profile::Instance().Attribution) return;
  // Not awaited: the answer lands in the profile.
  Backend::ProfileAttribution(callbacks, conversionData);
}

void AttributionTrackerCallbacks::onConversionDataFail(const std::string& error) {
  engine::Debug::Log("Attribution conversion data failed: " + error);
}

void AttributionTrackerCallbacks::onAppOpenAttribution(const std::string& attributionData) {
  engine::Debug::Log("Attribution app open: " + attributionData);
}

void AttributionTrackerCallbacks::onAppOpenAttributionFailure(const std::string& error) {
  engine::Debug::Log("Attribution app open failed: " + error);
}

}  // namespace golf
