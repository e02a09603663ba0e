/*
 * Sends the game's analytics events to several providers. The reporting methods all end in
 * CustomEvent, which merges the event's own parameters with the common ones and passes the result
 * to each sender in order. Init starts the providers and then reports a notification opening left
 * in the preferences. The shared instance is built on first use and disposes its providers when it
 * is destroyed, unless Dispose was called earlier.
 */
#include "economy/analytics_service.h"

#include "common/common_utils.h"
#include "common/type_name.h"
#include "economy/analytics_events.h"
#include "economy/attribution_analytics.h"
#include "economy/engine_analytics.h"
#include "economy/social_analytics.h"
#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/time.h"
#include "model/profile.h"
#include "online/backend_settings.h"

namespace golf {

namespace {
// A failed attribution report is nothing the player can act on: it is logged, never retried,
// and the service gets the data again with the next delivery.
BackendDelegates AttributionReportCallbacks() {
  // Gives the backend call a handler for each kind of failure. None of them shows a dialog; each
  // logs and completes at once, and the first answers false.
  return BackendDelegates(
      [](std::string message) -> engine::Task<bool> {
        engine::Debug::LogWarning("Attribution report: " + message);
        co_return false;
      },
      [](std::string message) -> engine::Task<void> {
        engine::Debug::LogWarning("Attribution report: " + message);
        co_return;
      },
      [](std::optional<std::string> message) -> engine::Task<void> {
        // This handler's message is optional, so a fixed word stands in when there is none.
        engine::Debug::LogWarning("Attribution report: " + message.value_or("desynchronised"));
        co_return;
      },
      [](std::string message, std::string) -> engine::Task<void> {
        engine::Debug::LogWarning("Attribution report: " + message);
        co_return;
      },
      [](std::string message) -> engine::Task<void> {
        engine::Debug::LogWarning("Attribution report: " + message);
        co_return;
      });
}

std::vector<std::unique_ptr<IAnalyticsEventSender>> PlatformSenders() {
  std::vector<std::unique_ptr<IAnalyticsEventSender>> senders;
  // The order here is the order in which events are sent.
  senders.push_back(std::make_unique<EngineAnalytics>(engine::CreateEngineAnalyticsSdk()));
  senders.push_back(std::make_unique<SocialAnalytics>(engine::CreateSocialSdk()));
  senders.push_back(std::make_unique<AttributionAnalytics>(engine::CreateAttributionSdk(), AttributionReportCallbacks()));
  return senders;
}
}  // namespace

AnalyticsService& AnalyticsService::Instance() {
  static AnalyticsService service(PlatformSenders());
  return service;
}

AnalyticsService::AnalyticsService(std::vector<std::unique_ptr<IAnalyticsEventSender>> senders)
    : eventSenders(std::move(senders)) {}

AnalyticsService::~AnalyticsService() {
  // Skips the providers if Dispose has already been called, so they are not shut down a second
  // time.
  if (!disposed) Dispose();
}

void AnalyticsService::Init() {
  for (auto& sender : eventSenders) sender->Init();
  // Must follow the loop, since it may send an event at once and the providers have to be
  // initialised by then.
  SendSheduledEvents();
}

void AnalyticsService::CustomEvent(const std::string& eventName, const std::optional<engine::AnalyticsParams>& eventParams) {
  // The time is read only when an engine is current; without one the event still goes out, with
  // 0.0 as its time.
  engine::AnalyticsParams params{
      {"Player", Profile::Instance().ID()},
      {"TimeSinceStartSec", engine::Engine::TryCurrent() ? engine::Time::realtimeSinceStartupAsDouble() : 0.0},
      {"GameVersion", engine::Application::version()},
      {"Api", BackendSettings::AppSyncIdForAnalytics},
  };
  if (eventParams) {
    // An event's own value wins over a common one with the same key: an event that passes "Player"
    // replaces the profile's ID.
    for (const auto& [key, value] : *eventParams) params.insert_or_assign(key, value);
  }
  for (auto& sender : eventSenders) {
    sender->CustomEvent(eventName, params);
    engine::Debug::Log("AnalyticsService.CustomEvent : " + eventName + ". Sending in " + TypeName(typeid(*sender)));
  }
}

void AnalyticsService::ClubChanged() { CustomEvent(AnalyticsEvents::ClubChanged); }
void AnalyticsService::BallChanged() { CustomEvent(AnalyticsEvents::BallChanged); }
void AnalyticsService::AdWatched(const std::string&) { CustomEvent(AnalyticsEvents::AdWatched); }
void AnalyticsService::AdFailed(const std::string&) { CustomEvent(AnalyticsEvents::AdFailed); }

// The overload that takes a SettingType ends up here too, so the event's parameters are put
// together in one place.
void AnalyticsService::MatchStarted(GameMode mode, const std::string& setting) {
  CustomEvent(AnalyticsEvents::MatchStart,
              engine::AnalyticsParams{{"GameMode", CommonUtils::GetName(mode)}, {"Setting", setting}});
}

// Place and turns are sent as text, not as numbers, like the other values of this event.
void AnalyticsService::MatchFinished(GameMode mode, const std::string& setting, int place, int turns,
                                     const std::string& time) {
  CustomEvent(AnalyticsEvents::MatchFinish, engine::AnalyticsParams{{"GameMode", CommonUtils::GetName(mode)},
                                                                     {"Setting", setting},
                                                                     {"Place", std::to_string(place)},
                                                                     {"Turns", std::to_string(turns)},
                                                                     {"Time", time}});
}

void AnalyticsService::LevelFinished(GameMode mode, const std::string& setting, const std::string& levelName, int turns,
                                     const std::string& time) {
  CustomEvent(AnalyticsEvents::LevelFinish, engine::AnalyticsParams{{"GameMode", CommonUtils::GetName(mode)},
                                                                     {"Setting", setting},
                                                                     {"LevelName", levelName},
                                                                     {"Turns", std::to_string(turns)},
                                                                     {"Time", time}});
}

// Only turns the setting into its name and calls the string overload; the same goes for the two
// methods below.
void AnalyticsService::MatchStarted(GameMode mode, SettingType setting) {
  MatchStarted(mode, CommonUtils::GetName(setting));
}

void AnalyticsService::MatchFinished(GameMode mode, SettingType setting, int place, int turns, const std::string& time) {
  MatchFinished(mode, CommonUtils::GetName(setting), place, turns, time);
}

void AnalyticsService::LevelFinished(GameMode mode, SettingType setting, const std::string& levelName, int turns,
                                     const std::string& time) {
  LevelFinished(mode, CommonUtils::GetName(setting), levelName, turns, time);
}

void AnalyticsService::AppOpenedFromNotification(const std::string& day) {
  CustomEvent(AnalyticsEvents::AppOpenedFromNotification, engine::AnalyticsParams{{"OpenedFromNotification_day", day}});
}

void AnalyticsService::SendSheduledEvents() {
  // Without the key the game was not opened from a notification, or that opening has been reported
  // already.
  if (!engine::Prefs::HasKey(NotificationDayKey)) return;
  const std::string day = engine::Prefs::GetString(NotificationDayKey);
  AppOpenedFromNotification(day);
  engine::Debug::Log("AppOpenedFromNotification day " + day);
  // The key goes only after the event was sent. If a provider throws, the key stays and the next
  // Init tries again. Save then writes the removal out, so that a restart does not report the same
  // opening twice.
  engine::Prefs::DeleteKey(NotificationDayKey);
  engine::Prefs::Save();
}

void AnalyticsService::Dispose() {
  // Set before the loop, so the destructor does not start over if a provider throws halfway
  // through.
  disposed = true;
  for (auto& sender : eventSenders) sender->Dispose();
}

}  // namespace golf
