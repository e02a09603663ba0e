#pragma once
// The desktop analytics SDKs keep what they would send in one local log: one JSON line per
// event (and per initialisation or activation), appended to a file in the data folder. The log
// never stops the game: when the file cannot be written (a broken path, a full disk) one
// warning goes to the engine log and the lines are dropped.
#include <cstdio>
#include <memory>
#include <string>

#include "engine/platform/analytics_params.h"

namespace engine {

class AnalyticsLog {
 public:
  explicit AnalyticsLog(std::string path);
  ~AnalyticsLog();
  AnalyticsLog(const AnalyticsLog&) = delete;
  AnalyticsLog& operator=(const AnalyticsLog&) = delete;

  // The log of this installation: analytics.jsonl in the data folder, shared by every SDK.
  static std::shared_ptr<AnalyticsLog> InDataFolder();

  // {"sdk": sdk, "kind": kind, "name": name, "params": {...}}; false when it was not written.
  bool Write(const std::string& sdk, const std::string& kind, const std::string& name, const AnalyticsParams& params = {});
  const std::string& path() const { return path_; }

 private:
  bool Open();
  void Warn(const std::string& why);

  std::string path_;
  std::FILE* file_ = nullptr;
  bool warned_ = false;
};

}  // namespace engine
