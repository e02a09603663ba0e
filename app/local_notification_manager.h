#pragma once
// Reminders while the game is in the background: going to the background schedules a fixed
// series of notifications for the following days, coming back cancels them all and remembers the
// day of the reminder that opened the game, for analytics to report.
#include <memory>
#include <vector>

#include "app/game_version.h"
#include "engine/core/game_object.h"
#include "engine/platform/notification_scheduler.h"

namespace golf {

class LocalNotificationManager : public engine::Behaviour {
 public:
  static constexpr const char* ChannelId = "0";
  static constexpr const char* GroupPrefix = "test.golf.group";
  static constexpr int GroupNumber = 1;
  static constexpr const char* SmallIcon = "golf_notification_icon_small";
  static constexpr const char* LargeIcon = "golf_notification_icon_big";
  // Outside the store build one reminder comes soon, so testers see it.
  static constexpr int TestNotificationSeconds = 5;

  explicit LocalNotificationManager(std::shared_ptr<engine::NotificationScheduler> scheduler);

  std::vector<int> notificationsType1Days{1, 3, 7};
  std::vector<int> notificationsType2Days{2, 5, 10};
  std::vector<int> notificationsType3Days{12, 14};
  engine::NotificationChannel androidNotificationChannel;
  // The build's environment; the store build schedules the whole series.
  GameEnvironment environment = GameVersion::Environment();

  void OnBackground();
  void OnForeground();

  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;

 private:
  void Schedule(int kind, int day, std::chrono::seconds after);
  std::shared_ptr<engine::NotificationScheduler> scheduler;
};

}  // namespace golf
