/*
 * Turns a time into the UTC texts that requests carry and keeps the offset between device clock
 * and network time. Get adds the stored correction to DeviceNow, and TimeCorrection replaces that
 * correction after a network reading. The formatters never apply the correction themselves, so a
 * caller that wants corrected time passes them the result of Get. The correction and the
 * replaceable clock are process-wide and have no lock.
 */
#include "online/signing_date_time.h"

#include <cstdio>
#include <ctime>
#include <stdexcept>

#include "online/logging.h"
#include "online/ntp.h"

namespace golf {

namespace {
std::chrono::milliseconds correction{0};
std::function<UtcTime()> deviceClock;

std::tm Broken(UtcTime t) {
  std::time_t seconds = static_cast<std::time_t>(SigningDateTime::UnixSeconds(t));
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  return tm;
}
}  // namespace

UtcTime SigningDateTime::DeviceNow() {
  if (deviceClock) return deviceClock();
  return std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
}

UtcTime SigningDateTime::Get() { return DeviceNow() + correction; }

engine::Task<void> SigningDateTime::TimeCorrection() {
  // The difference is taken from DeviceNow, not Get, so a second run replaces the old correction
  // instead of adding to it: network 12:05:00 against device 12:00:00 gives 300000 ms both times.
  const UtcTime network = co_await NTP::GetNetworkTime();
  // The device clock is read when the answer is here, on the main thread like every other use.
  correction = network - DeviceNow();
  Logging::Logger().LogWarning("AWS request signing time correction is " + TimeSpanText(correction));
}

std::chrono::milliseconds SigningDateTime::Correction() { return correction; }
void SigningDateTime::SetCorrection(std::chrono::milliseconds value) { correction = value; }
void SigningDateTime::SetDeviceClock(std::function<UtcTime()> clock) { deviceClock = std::move(clock); }

int64_t SigningDateTime::UnixSeconds(UtcTime t) {
  // floor rounds towards the past even before 1970: -1 ms becomes second -1, where a plain cast
  // would give 0.
  return std::chrono::floor<std::chrono::seconds>(t).time_since_epoch().count();
}

std::string SigningDateTime::AmzDate(UtcTime t) {
  // Written digit by digit: every signed request needs one, and a formatted print costs more than
  // the signature's hashes.
  const std::tm tm = Broken(t);
  const int year = tm.tm_year + 1900;
  // The template has room for four year digits; a fifth would be written before the start of the
  // text.
  if (year < 0 || year > 9999) throw std::out_of_range("signing time outside the years 0 to 9999");
  std::string text = "00000000T000000Z";
  auto put = [&text](size_t end, int value) {
    // Fills digits from right to left, the last one just before end. The template's zeros stay as
    // padding, so put(6, 3) gives month 03 and a value of 0 writes nothing.
    for (size_t i = end; value > 0; value /= 10) text[--i] = static_cast<char>('0' + value % 10);
  };
  put(4, year);
  put(6, tm.tm_mon + 1);
  put(8, tm.tm_mday);
  put(11, tm.tm_hour);
  put(13, tm.tm_min);
  put(15, tm.tm_sec);
  return text;
}

std::string SigningDateTime::DateStamp(UtcTime t) { return AmzDate(t).substr(0, 8); }

std::string SigningDateTime::SrpTimestamp(UtcTime t) {
  static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::tm tm = Broken(t);
  char text[96];
  std::snprintf(text, sizeof text, "%s %s %d %02d:%02d:%02d UTC %d", days[tm.tm_wday], months[tm.tm_mon], tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_year + 1900);
  return text;
}

std::string SigningDateTime::TimeSpanText(std::chrono::milliseconds span) {
  bool negative = span.count() < 0;
  int64_t ms = negative ? -span.count() : span.count();
  int64_t days = ms / 86400000;
  int64_t rest = ms % 86400000;
  char text[64];
  int n = std::snprintf(text, sizeof text, "%s", negative ? "-" : "");
  if (days > 0) n += std::snprintf(text + n, sizeof text - static_cast<size_t>(n), "%lld.", static_cast<long long>(days));
  // For -90061001 ms, days is 1 and rest 3661001, which prints as -1.01:01:01.0010000; the factor
  // 10000 turns milliseconds into seven decimals.
  std::snprintf(text + n, sizeof text - static_cast<size_t>(n), "%02lld:%02lld:%02lld.%07lld",
                static_cast<long long>(rest / 3600000), static_cast<long long>(rest / 60000 % 60),
                static_cast<long long>(rest / 1000 % 60), static_cast<long long>(rest % 1000 * 10000));
  return text;
}

}  // namespace golf
