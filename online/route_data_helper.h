#pragma once
// Data files named by the route configuration, downloaded only when their ETag differs from the
// cached copy.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/task.h"
#include "engine/net/http_client.h"
#include "online/backend_delegates.h"

namespace golf {

class RouteDataHelper {
 public:
  // (downloaded, text); retries after the update and network dialogs.
  static engine::Task<std::pair<bool, std::string>> LoadOrDownloadData(std::string fileName, BackendDelegates callbacks);
  static engine::Task<std::string> GetHeaderFromUrl(std::string header, std::string url);
  static engine::Task<std::string> GetTextDataFromUrl(std::string url);
  static engine::Task<std::vector<engine::HttpHeader>> HeadRequest(std::string url);
  static engine::Task<std::string> GetRequest(std::string url);
};

}  // namespace golf
