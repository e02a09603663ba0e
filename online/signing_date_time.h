#pragma once
// The clock that dates signed requests: the device's UTC clock plus a correction taken from the
// network time when the service reports clock skew. The correction lives for the process only.
#include <chrono>
#include <functional>
#include <string>

#include "engine/core/task.h"

namespace golf {

using UtcTime = std::chrono::sys_time<std::chrono::milliseconds>;

class SigningDateTime {
 public:
  static UtcTime Get();
  // Sets the correction from NTP::GetNetworkTime(); on failure the correction stays and the
  // error goes to the caller. The frame loop runs on while the network time is read.
  static engine::Task<void> TimeCorrection();
  static std::chrono::milliseconds Correction();
  static void SetCorrection(std::chrono::milliseconds correction);
  // Replaces the device clock (tests drive expiry and skew with it); nullptr restores it.
  static void SetDeviceClock(std::function<UtcTime()> clock);
  static UtcTime DeviceNow();

  // "yyyyMMddTHHmmssZ", "yyyyMMdd" and "ddd MMM d HH:mm:ss UTC yyyy", always with ASCII digits
  // and English names.
  static std::string AmzDate(UtcTime t);
  static std::string DateStamp(UtcTime t);
  static std::string SrpTimestamp(UtcTime t);
  // [-][d.]hh:mm:ss.fffffff
  static std::string TimeSpanText(std::chrono::milliseconds span);
  static int64_t UnixSeconds(UtcTime t);
};

}  // namespace golf
