/*
 * Turns pause and resume events into scheduled or cancelled reminders. Awake registers the channel
 * that Schedule later posts to, Start and each resume run OnForeground, and each pause runs
 * OnBackground. The two sides meet in the intent data: Schedule writes the day number into a
 * reminder, and OnForeground stores it in the prefs if the player came in through that reminder.
 * Without a scheduler nothing is registered, scheduled or stored.
 */
#include "app/local_notification_manager.h"

#include <string>

#include "app/name_database.h"
#include "economy/analytics_service.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"

namespace golf {
namespace {

struct ReminderText {
  std::string title;
  std::string text;
};

// Kinds 1 and 2 have their own wording and any other value gets the third text. Kind 1 draws a
// name on each call, so two reminders of that kind make separate draws.
ReminderText TextOf(int kind) {
  switch (kind) {
    case 1:
      return {"\xF0\x9F\x98\xB1 You were defeated by " + NameDatabase::GetRandomName() + ".",
              "\xF0\x9F\xA4\x91 Return to the game to prove that you're the best!\xF0\x9F\x98\x88"};
    case 2:
      return {"\xF0\x9F\x98\xA5 We miss you.", "\xF0\x9F\xA4\xAA Come back and show what you can!\xF0\x9F\x91\x8D"};
    default:
      return {"\xF0\x9F\x98\x8D You've been gone for so long!", "\xF0\x9F\x98\x8E C'mon! Let's play golf! \xF0\x9F\x92\xAA"};
  }
}

}  // namespace

LocalNotificationManager::LocalNotificationManager(std::shared_ptr<engine::NotificationScheduler> scheduler)
    : scheduler(std::move(scheduler)) {
  androidNotificationChannel.id = ChannelId;
  androidNotificationChannel.name = "Tolvane";
  androidNotificationChannel.description = "Tolvane notifications";
  androidNotificationChannel.importance = engine::NotificationImportance::Default;
  androidNotificationChannel.canBypassDnd = false;
  androidNotificationChannel.canShowBadge = false;
  androidNotificationChannel.enableLights = true;
  androidNotificationChannel.enableVibration = true;
  androidNotificationChannel.lockScreenVisibility = engine::LockScreenVisibility::Public;
}

void LocalNotificationManager::Awake() {
  if (scheduler) scheduler->RegisterChannel(androidNotificationChannel);
}

// The launch is the first time the game comes to the foreground: a reminder may have opened it.
void LocalNotificationManager::Start() {
  engine::DontDestroyOnLoad(&gameObject());
  OnForeground();
}

void LocalNotificationManager::OnApplicationPause(bool paused) {
  if (paused) {
    OnBackground();
  } else {
    OnForeground();
  }
}

void LocalNotificationManager::OnBackground() {
  if (!scheduler) return;
  if (environment != GameEnvironment::Store) {
    Schedule(1, 1, std::chrono::seconds(TestNotificationSeconds));
    return;
  }
  // Kinds count from 1 and the array from 0, hence kind - 1. With the default lists this schedules
  // 3 + 3 + 2 = 8 reminders, the last one 14 days after the pause.
  const std::vector<int>* kinds[] = {&notificationsType1Days, &notificationsType2Days, &notificationsType3Days};
  for (int kind = 1; kind <= 3; ++kind) {
    for (int day : *kinds[kind - 1]) Schedule(kind, day, std::chrono::hours(24 * day));
  }
}

// Uses the scheduler unchecked, so the caller must have tested it, as OnBackground does.
void LocalNotificationManager::Schedule(int kind, int day, std::chrono::seconds after) {
  const ReminderText text = TextOf(kind);
  engine::LocalNotification notification;
  notification.title = text.title;
  notification.text = text.text;
  notification.group = std::string(GroupPrefix) + std::to_string(GroupNumber);
  notification.smallIcon = SmallIcon;
  notification.largeIcon = LargeIcon;
  notification.intentData = std::to_string(day);
  notification.fireTime = std::chrono::system_clock::now() + after;
  const engine::NotificationStatus status = scheduler->Schedule(notification, ChannelId);
  // Whole hours are logged as hours: 3 days is 259200 seconds and gives 72 hours, while the test
  // reminder gives 5 sec.
  const bool inHours = after.count() % 3600 == 0;
  engine::Debug::Log(std::string("Notification status = ") + engine::NotificationStatusName(status) + " Time : " +
                     (inHours ? std::to_string(after.count() / 3600) + " hours." : std::to_string(after.count()) + " sec."));
}

void LocalNotificationManager::OnForeground() {
  if (!scheduler) return;
  if (auto day = scheduler->TakeOpenedIntentData()) {
    engine::Prefs::SetString(AnalyticsService::NotificationDayKey, *day);
    engine::Prefs::Save();
  } else if (engine::Prefs::HasKey(AnalyticsService::NotificationDayKey)) {
    // An ordinary return clears the day left by an earlier reminder, so it is not taken for the
    // one that opened the game this time.
    engine::Prefs::DeleteKey(AnalyticsService::NotificationDayKey);
  }
  // Runs on both branches, so the next pause does not add a second series to reminders still
  // waiting.
  scheduler->CancelAll();
}

}  // namespace golf
