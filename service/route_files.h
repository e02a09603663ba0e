#pragma once
// The static host: route configuration documents (/route/<name>.json, built from the service
// config; a withdrawn name answers 403 as a file host does for a removed object) and the data
// files of <data folder>/files (/files/<name>), each with an ETag that is the MD5 of its bytes.
#include <filesystem>

#include "service/http_message.h"

namespace golf::service {

struct ServiceConfig;

class RouteFiles {
 public:
  RouteFiles(const ServiceConfig& config, std::filesystem::path filesDir);

  // GET and HEAD (the server drops the body of a HEAD answer).
  HttpAnswer Handle(const HttpRequest& request) const;
  // The route configuration document served under any configured route name.
  std::string RouteDocument() const;

 private:
  const ServiceConfig& config_;
  std::filesystem::path filesDir_;
};

}  // namespace golf::service
