#pragma once
// The service's notion of "now". Every rule that depends on time (signature skew, credential expiry,
// free-coins timer, ads ladder periods, SNTP answers) reads it through this interface so tests can
// drive time without sleeping.
#include <atomic>
#include <chrono>
#include <cstdint>

namespace golf::service {

class Clock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;
  virtual ~Clock() = default;
  virtual TimePoint Now() const = 0;
  // Whole seconds since 1970-01-01 UTC.
  std::int64_t NowSeconds() const;
};

class SystemClock : public Clock {
 public:
  TimePoint Now() const override;
};

// A clock that moves only when told to; safe to read and move from any thread.
class ManualClock : public Clock {
 public:
  explicit ManualClock(std::int64_t unixSeconds = 1700000000);
  TimePoint Now() const override;
  void SetSeconds(std::int64_t unixSeconds);
  void Set(TimePoint time);
  void Advance(std::chrono::milliseconds delta);

 private:
  std::atomic<std::int64_t> microseconds_;
};

}  // namespace golf::service
