/*
 * Keeps registered channels and scheduled notifications in memory, and hands over the launch
 * intent given at creation.
 */
#include "engine/platform/simulated_notification_scheduler.h"

namespace engine {

void SimulatedNotificationScheduler::RegisterChannel(const NotificationChannel& channel) {
  // Registering an id again replaces its channel.
  channels_[channel.id] = channel;
}

NotificationStatus SimulatedNotificationScheduler::Schedule(const LocalNotification& notification,
                                                            const std::string& channelId) {
  // As on a phone, a notification for a channel nobody registered is dropped.
  if (!channels_.contains(channelId)) return NotificationStatus::Unavailable;
  pending_.push_back({notification, channelId});
  return NotificationStatus::Scheduled;
}

void SimulatedNotificationScheduler::CancelAll() {
  ++cancelAllCount_;
  // Counted before the list is cleared: with three pending, two calls in a row give cancelAllCount
  // 2 and cancelledCount 3.
  cancelledCount_ += static_cast<int>(pending_.size());
  pending_.clear();
}

std::shared_ptr<NotificationScheduler> CreateNotificationScheduler(std::optional<std::string> desktopLaunchIntent) {
  auto scheduler = std::make_shared<SimulatedNotificationScheduler>();
  // An empty optional means the game was not opened from a notification.
  scheduler->OpenFromNotification(std::move(desktopLaunchIntent));
  return scheduler;
}

}  // namespace engine
