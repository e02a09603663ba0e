#pragma once
// The one entry point for analytics: adds the common parameters (player, time since start, game
// version, game API id) to every event and hands it to each provider in turn. The match reports
// through it as its IMatchAnalytics.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/game_mode.h"
#include "economy/i_analytics_event_sender.h"
#include "engine/platform/analytics_params.h"
#include "match/match_analytics.h"

namespace golf {

class AnalyticsService : public IMatchAnalytics {
 public:
  // Stored by the notifications with the day of the notification that opened the game.
  static constexpr const char* NotificationDayKey = "app_openedFromNotificationday";

  // The one service, made on first use with the providers over this platform's SDKs.
  static AnalyticsService& Instance();
  // Providers in sending order (engine, social, attribution for the game's own).
  explicit AnalyticsService(std::vector<std::unique_ptr<IAnalyticsEventSender>> senders);
  ~AnalyticsService() override;
  AnalyticsService(const AnalyticsService&) = delete;
  AnalyticsService& operator=(const AnalyticsService&) = delete;

  // Early when a player id is stored, and again after every sign-in; each provider initialises
  // its SDK once. Ends with SendSheduledEvents.
  void Init();
  // An error raised by a provider stops the later providers and reaches the caller.
  void CustomEvent(const std::string& eventName, const std::optional<engine::AnalyticsParams>& eventParams = {});

  void ClubChanged();
  void BallChanged();
  // The placement is not sent.
  void AdWatched(const std::string& placementId);
  void AdFailed(const std::string& placementId);
  void MatchStarted(GameMode mode, const std::string& setting);
  void MatchFinished(GameMode mode, const std::string& setting, int place, int turns, const std::string& time);
  void LevelFinished(GameMode mode, const std::string& setting, const std::string& levelName, int turns,
                     const std::string& time);
  // The match's reports: the setting goes out as its enumerator name ("DeathValley").
  void MatchStarted(GameMode mode, SettingType setting) override;
  void MatchFinished(GameMode mode, SettingType setting, int place, int turns, const std::string& time) override;
  void LevelFinished(GameMode mode, SettingType setting, const std::string& levelName, int turns,
                     const std::string& time) override;
  void AppOpenedFromNotification(const std::string& day);
  // Reports a stored notification opening once, then forgets it.
  void SendSheduledEvents();
  void Dispose();

 private:
  std::vector<std::unique_ptr<IAnalyticsEventSender>> eventSenders;
  bool disposed = false;
};

}  // namespace golf
