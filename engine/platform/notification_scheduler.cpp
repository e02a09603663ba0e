/*
 * Maps a notification status to a constant string; a number outside the enum falls past the switch
 * and also gives "Unknown".
 */
#include "engine/platform/notification_scheduler.h"

namespace engine {

const char* NotificationStatusName(NotificationStatus status) {
  switch (status) {
    case NotificationStatus::Unavailable: return "Unavailable";
    case NotificationStatus::Scheduled: return "Scheduled";
    case NotificationStatus::Delivered: return "Delivered";
    case NotificationStatus::Unknown: return "Unknown";
  }
  return "Unknown";
}

}  // namespace engine
