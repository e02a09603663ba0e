/*
 * Routes each message from the Debug functions to the sinks that accept its level. One
 * process-wide state holds the sink list and the global minimum under a mutex. A message must pass
 * the global minimum first and then the sink's own. Sinks are called after that mutex is released,
 * so the file and capture sinks guard their own data with their own locks.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/time.h"

namespace engine {
namespace {
struct LogState {
  std::mutex mutex;
  LogLevel minimum = LogLevel::Debug;
  std::vector<std::shared_ptr<LogSink>> sinks{std::make_shared<ConsoleLogSink>()};
};
// The static is built on the first call, so code that logs during static initialisation finds the
// console sink ready.
LogState& Logs() {
  static LogState state;
  return state;
}
}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void ConsoleLogSink::Write(LogLevel level, std::string_view message) {
  // The length is passed because a string_view need not end in a zero byte.
  std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()), message.data());
}

FileLogSink::FileLogSink(const std::string& path, Clock clock)
    : file_(std::fopen(path.c_str(), "a")), clock_(std::move(clock)) {}
FileLogSink::~FileLogSink() {
  if (file_) std::fclose(file_);
}
void FileLogSink::Write(LogLevel level, std::string_view message) {
  if (!file_) return;
  std::lock_guard lock(mutex_);
  // The clock is read under the lock, so stamps are taken in the order the lines are written.
  if (clock_) std::fprintf(file_, "%.3f ", clock_());
  std::fprintf(file_, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()), message.data());
  std::fflush(file_);
}

void CaptureLogSink::Write(LogLevel level, std::string_view message) {
  std::lock_guard lock(mutex_);
  entries_.push_back({level, std::string(message)});
}
std::vector<CaptureLogSink::Entry> CaptureLogSink::Entries() const {
  std::lock_guard lock(mutex_);
  // Returns a copy, so a caller can walk it while other threads keep logging.
  return entries_;
}
bool CaptureLogSink::Contains(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return e.message.find(fragment) != std::string::npos; });
}
bool CaptureLogSink::Contains(LogLevel level, std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
    return e.level == level && e.message.find(fragment) != std::string::npos;
  });
}
size_t CaptureLogSink::Count(LogLevel level) const {
  std::lock_guard lock(mutex_);
  return static_cast<size_t>(
      std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.level == level; }));
}
void CaptureLogSink::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

void Debug::Log(std::string_view message) { Write(LogLevel::Info, message); }
void Debug::LogWarning(std::string_view message) { Write(LogLevel::Warning, message); }
void Debug::LogError(std::string_view message) { Write(LogLevel::Error, message); }
void Debug::Write(LogLevel level, std::string_view message) {
  // Copying the shared pointers lets the sinks run without the lock: a slow sink does not hold up
  // other callers, a sink may itself log without deadlocking on this mutex, and one removed
  // meanwhile stays alive until its Write returns.
  std::vector<std::shared_ptr<LogSink>> sinks;
  {
    auto& s = Logs();
    std::lock_guard lock(s.mutex);
    if (level < s.minimum) return;
    for (const auto& sink : s.sinks) {
      if (level >= sink->minimumLevel) sinks.push_back(sink);
    }
  }
  for (auto& sink : sinks) sink->Write(level, message);
}
bool Debug::IsEnabled(LogLevel level) {
  auto& s = Logs();
  std::lock_guard lock(s.mutex);
  return level >= s.minimum &&
         std::any_of(s.sinks.begin(), s.sinks.end(), [&](const auto& sink) { return level >= sink->minimumLevel; });
}
void Debug::SetMinimumLevel(LogLevel level) {
  auto& s = Logs();
  std::lock_guard lock(s.mutex);
  s.minimum = level;
}
LogLevel Debug::MinimumLevel() {
  auto& s = Logs();
  std::lock_guard lock(s.mutex);
  return s.minimum;
}
void Debug::AddSink(std::shared_ptr<LogSink> sink) {
  auto& s = Logs();
  std::lock_guard lock(s.mutex);
  s.sinks.push_back(std::move(sink));
}
std::shared_ptr<FileLogSink> Debug::AddGameLogFile(const std::string& path) {
  auto sink = std::make_shared<FileLogSink>(path, Time::timeOnAnyThread);
  if (!sink->IsOpen()) return nullptr;
  // Set before the sink is added, so debug lines from other threads are accepted from the start.
  sink->minimumLevel = LogLevel::Debug;
  AddSink(sink);
  return sink;
}
void Debug::RemoveSink(const std::shared_ptr<LogSink>& sink) {
  auto& s = Logs();
  std::lock_guard lock(s.mutex);
  // Compares pointers and drops every entry for this sink, even if it was added twice. A Write
  // already under way on another thread can still reach it afterwards.
  s.sinks.erase(std::remove(s.sinks.begin(), s.sinks.end(), sink), s.sinks.end());
}
void Debug::ClearSinks() {
  auto& s = Logs();
  std::lock_guard lock(s.mutex);
  s.sinks.clear();
}

// The capture sink keeps the default Info minimum; lower its minimumLevel to catch debug lines.
ScopedLogCapture::ScopedLogCapture() : sink_(std::make_shared<CaptureLogSink>()) { Debug::AddSink(sink_); }
ScopedLogCapture::~ScopedLogCapture() { Debug::RemoveSink(sink_); }

}  // namespace engine
