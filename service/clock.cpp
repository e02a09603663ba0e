/*
 * Supplies the system time, or a settable time that stands still between calls, behind one
 * interface. ManualClock keeps its whole state in one atomic count of microseconds, so a reader
 * can't see a half-made change.
 */
#include "service/clock.h"

namespace golf::service {

using std::chrono::duration_cast;
using std::chrono::microseconds;
using std::chrono::seconds;

std::int64_t Clock::NowSeconds() const {
  return duration_cast<seconds>(Now().time_since_epoch()).count();
}

Clock::TimePoint SystemClock::Now() const { return std::chrono::system_clock::now(); }

ManualClock::ManualClock(std::int64_t unixSeconds) : microseconds_(unixSeconds * 1000000) {}

Clock::TimePoint ManualClock::Now() const {
  return TimePoint(duration_cast<TimePoint::duration>(microseconds(microseconds_.load())));
}

void ManualClock::SetSeconds(std::int64_t unixSeconds) { microseconds_.store(unixSeconds * 1000000); }

void ManualClock::Set(TimePoint time) {
  microseconds_.store(duration_cast<microseconds>(time.time_since_epoch()).count());
}

void ManualClock::Advance(std::chrono::milliseconds delta) {
  // One atomic step, so advances from several threads add up; 1500 ms adds 1500000.
  microseconds_.fetch_add(duration_cast<microseconds>(delta).count());
}

}  // namespace golf::service
