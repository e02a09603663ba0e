/*
 * Appends events as JSON lines to a file that is opened by the first Write, not by the
 * constructor. Each Write builds one line, writes it and flushes it, so a full disk shows up in
 * the call that met it. After a failed write the file is closed, and the next Write opens it
 * again.
 */
#include "engine/platform/analytics_log.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/application.h"
#include "engine/core/log.h"

namespace engine {

namespace {
nlohmann::json ToJson(const AnalyticsValue& value) {
  return std::visit([](const auto& v) { return nlohmann::json(v); }, value);
}
}  // namespace

std::string AnalyticsValueText(const AnalyticsValue& value) {
  struct Text {
    std::string operator()(const std::string& v) const { return v; }
    std::string operator()(int64_t v) const { return std::to_string(v); }
    // Gives the shortest text that reads back as the same double: 0.1 becomes "0.1", where
    // std::to_string would give "0.100000".
    std::string operator()(double v) const { return nlohmann::json(v).dump(); }
    std::string operator()(bool v) const { return v ? "true" : "false"; }
  };
  return std::visit(Text{}, value);
}

AnalyticsLog::AnalyticsLog(std::string path) : path_(std::move(path)) {}

AnalyticsLog::~AnalyticsLog() {
  if (file_) std::fclose(file_);
}

std::shared_ptr<AnalyticsLog> AnalyticsLog::InDataFolder() {
  // One open file and one warning for all SDKs while any of them holds the log.
  static std::weak_ptr<AnalyticsLog> shared;
  const std::string path = (std::filesystem::path(Application::persistentDataPath()) / "analytics.jsonl").string();
  // After a change of data folder a new log is made, while holders of the old one keep theirs.
  if (auto log = shared.lock(); log && log->path() == path) return log;
  auto log = std::make_shared<AnalyticsLog>(path);
  shared = log;
  return log;
}

bool AnalyticsLog::Open() {
  if (file_) return true;
  std::error_code error;
  // The error is not read: if the folder is missing, fopen fails too and that is reported.
  std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), error);
  file_ = std::fopen(path_.c_str(), "a");
  if (!file_) Warn(std::strerror(errno));
  return file_ != nullptr;
}

bool AnalyticsLog::Write(const std::string& sdk, const std::string& kind, const std::string& name,
                         const AnalyticsParams& params) {
  if (!Open()) return false;
  nlohmann::json line = {{"sdk", sdk}, {"kind", kind}, {"name", name}, {"params", nlohmann::json::object()}};
  for (const auto& [key, value] : params) line["params"][key] = ToJson(value);
  const std::string text = line.dump() + "\n";
  // Cleared so that a value left by an earlier call is not reported as the reason.
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0) {
    Warn(errno ? std::strerror(errno) : "write failed");
    // Reopened on the next event: the disk may have room again by then.
    std::fclose(file_);
    file_ = nullptr;
    return false;
  }
  return true;
}

void AnalyticsLog::Warn(const std::string& why) {
  // warned_ is never reset, so a log that recovers and fails again stays silent.
  if (warned_) return;
  warned_ = true;
  Debug::LogWarning("The analytics log " + path_ + " cannot be written (" + why + "); events are not kept");
}

}  // namespace engine
