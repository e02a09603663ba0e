#pragma once
// The desktop's local notifications: nothing is shown; what is scheduled and cancelled is kept
// so tests and the debug panel can look at it. The notification that "opened" the game is given
// from outside (the --opened-from-notification option of the game).
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/notification_scheduler.h"

namespace engine {

class SimulatedNotificationScheduler : public NotificationScheduler {
 public:
  struct Scheduled {
    LocalNotification notification;
    std::string channelId;
  };

  void RegisterChannel(const NotificationChannel& channel) override;
  NotificationStatus Schedule(const LocalNotification& notification, const std::string& channelId) override;
  std::optional<std::string> TakeOpenedIntentData() override { return std::exchange(openedIntent_, std::nullopt); }
  void CancelAll() override;

  // The player opens the game from a notification with this intent data: the next coming to the
  // foreground reports it; later ones report none.
  void OpenFromNotification(std::optional<std::string> intentData) { openedIntent_ = std::move(intentData); }

  const std::map<std::string, NotificationChannel>& channels() const { return channels_; }
  // Scheduled since the last CancelAll.
  const std::vector<Scheduled>& pending() const { return pending_; }
  int cancelAllCount() const { return cancelAllCount_; }
  int cancelledCount() const { return cancelledCount_; }

 private:
  std::map<std::string, NotificationChannel> channels_;
  std::vector<Scheduled> pending_;
  std::optional<std::string> openedIntent_;
  int cancelAllCount_ = 0;
  int cancelledCount_ = 0;
};

}  // namespace engine
