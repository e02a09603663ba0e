/*
 * Keeps the event names as compile-time constants, so that AnalyticsService, which passes them to
 * CustomEvent, does not spell them out itself.
 */
#pragma once
// The names of the analytics events the game sends.
namespace golf {

struct AnalyticsEvents {
  static constexpr const char* ClubChanged = "club_changed";
  static constexpr const char* BallChanged = "ball_changed";
  static constexpr const char* MatchStart = "match_start";
  static constexpr const char* MatchFinish = "match_finish";
  static constexpr const char* LevelFinish = "level_finish";
  static constexpr const char* AdWatched = "ad_watched";
  static constexpr const char* AdFailed = "ad_failed";
  // AnalyticsService::NotificationDayKey looks much like this, but it is a stored preference key,
  // not an event.
  static constexpr const char* AppOpenedFromNotification = "app_openedFromNotification";
};

}  // namespace golf
