#pragma once
// Local notifications as the game uses them: a channel, notifications scheduled for a time, the
// data of the notification that opened the application, and cancelling them all. On a desktop
// the simulation of simulated_notification_scheduler.h serves it; a phone build replaces that
// one file with the platform's adapter.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class NotificationImportance { None = 0, Low = 2, Default = 3, High = 4 };
enum class LockScreenVisibility { Secret = -1, Private = 0, Public = 1 };

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  NotificationImportance importance = NotificationImportance::Default;
  bool canBypassDnd = false;
  bool canShowBadge = false;
  bool enableLights = false;
  bool enableVibration = false;
  LockScreenVisibility lockScreenVisibility = LockScreenVisibility::Public;
  std::vector<long> vibrationPattern;
};

struct LocalNotification {
  std::string title;
  std::string text;
  std::string group;
  std::string smallIcon;
  std::string largeIcon;
  // Handed back by TakeOpenedIntentData when the player opens the application from it.
  std::string intentData;
  std::chrono::system_clock::time_point fireTime;
};

enum class NotificationStatus { Unavailable = 0, Scheduled = 1, Delivered = 2, Unknown = 3 };
const char* NotificationStatusName(NotificationStatus status);

class NotificationScheduler {
 public:
  virtual ~NotificationScheduler() = default;
  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  // Schedules on the channel; the status is what the system reports for it.
  virtual NotificationStatus Schedule(const LocalNotification& notification, const std::string& channelId) = 0;
  // The intent data of the notification that brought the application to the foreground this
  // time, if one did; asked once per coming to the foreground.
  virtual std::optional<std::string> TakeOpenedIntentData() = 0;
  // Every scheduled and every shown notification of the application.
  virtual void CancelAll() = 0;
};

// The scheduler of this platform. A desktop has no notification to be opened from, so it reports
// `desktopLaunchIntent` (given on the command line); a phone asks its system instead.
std::shared_ptr<NotificationScheduler> CreateNotificationScheduler(std::optional<std::string> desktopLaunchIntent);

}  // namespace engine
