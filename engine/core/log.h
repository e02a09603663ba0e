#pragma once
// The engine log: three levels and a debug level below them, a minimum-level filter and any number
// of sinks, each with its own minimum (information unless set). Secrets (tokens, passwords, keys)
// must never be passed here.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Debug lines (every sound played, for example) go only to sinks that ask for them.
enum class LogLevel { Debug = -1, Info = 0, Warning = 1, Error = 2 };
const char* LogLevelName(LogLevel level);

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(LogLevel level, std::string_view message) = 0;
  // Messages below this level are not written here.
  std::atomic<LogLevel> minimumLevel{LogLevel::Info};
};

// Writes to standard error, one line per message.
class ConsoleLogSink : public LogSink {
 public:
  void Write(LogLevel level, std::string_view message) override;
};

// Appends to a file, flushed per message so a crash keeps what was logged. With a clock, each line
// starts with its reading in seconds, "12.345 [info] message"; the clock is read on the thread
// that logs, so it must be safe on any thread (Time::timeOnAnyThread is).
class FileLogSink : public LogSink {
 public:
  using Clock = std::function<double()>;
  explicit FileLogSink(const std::string& path, Clock clock = nullptr);
  ~FileLogSink() override;
  void Write(LogLevel level, std::string_view message) override;
  bool IsOpen() const { return file_ != nullptr; }

 private:
  std::FILE* file_ = nullptr;
  Clock clock_;
  std::mutex mutex_;  // one line at a time, whole
};

// Keeps every message; for tests.
class CaptureLogSink : public LogSink {
 public:
  struct Entry {
    LogLevel level;
    std::string message;
  };
  void Write(LogLevel level, std::string_view message) override;
  std::vector<Entry> Entries() const;
  bool Contains(std::string_view fragment) const;
  bool Contains(LogLevel level, std::string_view fragment) const;
  size_t Count(LogLevel level) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<Entry> entries_;
};

class Debug {
 public:
  static void Log(std::string_view message);
  static void LogWarning(std::string_view message);
  static void LogError(std::string_view message);
  static void Write(LogLevel level, std::string_view message);
  // Whether a message of this level would reach any sink; lets callers skip building debug lines.
  static bool IsEnabled(LogLevel level);

  // Drops messages below the level for every sink (no filter beyond the sinks' own at start).
  static void SetMinimumLevel(LogLevel level);
  static LogLevel MinimumLevel();
  static void AddSink(std::shared_ptr<LogSink> sink);
  // Adds a file that receives every line, debug lines too, each stamped with the game time (the
  // game's --log-file); null when the file cannot be opened for appending.
  static std::shared_ptr<FileLogSink> AddGameLogFile(const std::string& path);
  static void RemoveSink(const std::shared_ptr<LogSink>& sink);
  // Removes every sink, including the console one the log starts with.
  static void ClearSinks();
};

// Adds a capture sink for the life of the object; for tests.
class ScopedLogCapture {
 public:
  ScopedLogCapture();
  ~ScopedLogCapture();
  ScopedLogCapture(const ScopedLogCapture&) = delete;
  ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;
  CaptureLogSink& sink() { return *sink_; }
  CaptureLogSink* operator->() { return sink_.get(); }

 private:
  std::shared_ptr<CaptureLogSink> sink_;
};

}  // namespace engine
