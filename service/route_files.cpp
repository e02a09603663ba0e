/*
 * Serves route documents and data files read-only in the manner of a static file host, with XML
 * errors. Handle checks the method, tries the route pattern first and the files folder second, and
 * answers 404 when neither fits. The route document is built anew for a request and lists the
 * files present at that moment, so it follows changes in the folder. Successful answers pass
 * through FileAnswer, which adds the ETag and handles conditional requests.
 */
#include "service/route_files.h"

#include <algorithm>
#include <regex>

#include <nlohmann/json.hpp>

#include "service/crypto.h"
#include "service/file_util.h"
#include "service/service_config.h"

namespace golf::service {
namespace {

// The first character must be a letter or digit, and a dot must have a name part after it.
// "tracks.v2.json" passes, while ".hidden", "a..b", "../x" and "a/b" do not.
const std::regex& FileNamePattern() {
  static const std::regex pattern("[A-Za-z0-9][A-Za-z0-9_-]*(\\.[A-Za-z0-9_-]+)*");
  return pattern;
}

// Both texts enter the XML unescaped, so they must not contain markup characters or parts of the
// request; the calls here pass literals.
HttpAnswer S3Error(int status, const std::string& code, const std::string& message) {
  HttpAnswer a;
  a.status = status;
  a.contentType = "application/xml";
  a.body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Error><Code>" + code + "</Code><Message>" + message +
           "</Message></Error>";
  return a;
}

HttpAnswer FileAnswer(const HttpRequest& request, std::string body, std::string contentType) {
  // The quotes are part of an ETag's value, so the comparison below includes them.
  const std::string etag = "\"" + crypto::ToHex(crypto::Md5(body)) + "\"";
  HttpAnswer a;
  a.headers.emplace_back("ETag", etag);
  a.contentType = std::move(contentType);
  std::string match = request.Header("If-None-Match");
  // The header is compared as a whole. A list of several tags matches nothing and gets the full
  // answer.
  if (!match.empty() && (match == etag || match == "*")) {
    a.status = 304;
    return a;
  }
  a.body = std::move(body);
  return a;
}

std::string ContentTypeFor(const std::string& name) {
  if (name.size() > 5 && name.ends_with(".json")) return "application/json";
  if (name.size() > 4 && name.ends_with(".txt")) return "text/plain; charset=utf-8";
  return "application/octet-stream";
}

}  // namespace

RouteFiles::RouteFiles(const ServiceConfig& config, std::filesystem::path filesDir)
    : config_(config), filesDir_(std::move(filesDir)) {}

std::string RouteFiles::RouteDocument() const {
  // Starts as an object so that an empty folder yields {} and not null.
  nlohmann::json files = nlohmann::json::object();
  std::error_code ec;
  // With the error code a folder that can't be opened gives no entries instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(filesDir_, ec)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file() && std::regex_match(name, FileNamePattern())) {
      files[name] = "https://" + config_.StaticHost() + "/files/" + name;
    }
  }
  nlohmann::json doc = {{"appsyncHost", config_.AppsyncHost()},
                        {"cognitoIdentityPoolId", config_.identityPoolId},
                        {"appsyncUri", "/graphql"},
                        {"dataFiles", files}};
  // The JSON library sorts object keys, so the same files and settings give the same bytes and the
  // same ETag, whatever the folder's order.
  return doc.dump(2) + "\n";
}

HttpAnswer RouteFiles::Handle(const HttpRequest& request) const {
  if (request.method != "GET" && request.method != "HEAD") return S3Error(405, "MethodNotAllowed", "Only GET and HEAD");
  static const std::regex routePath("/route/([A-Za-z0-9][A-Za-z0-9_-]*)\\.json");
  std::smatch m;
  if (std::regex_match(request.path, m, routePath)) {
    const std::string name = m[1];
    const auto& withdrawn = config_.withdrawnRoutes;
    // Looked up before the configured routes, so a name in both lists counts as withdrawn.
    if (std::find(withdrawn.begin(), withdrawn.end(), name) != withdrawn.end()) {
      return S3Error(403, "AccessDenied", "Access Denied");
    }
    if (std::find(config_.routes.begin(), config_.routes.end(), name) == config_.routes.end()) {
      return S3Error(404, "NoSuchKey", "The specified key does not exist.");
    }
    return FileAnswer(request, RouteDocument(), "application/json");
  }
  const std::string prefix = "/files/";
  if (request.path.rfind(prefix, 0) == 0) {
    const std::string name = request.path.substr(prefix.size());
    // The name must pass before it is joined to the folder: an absolute path or ".." would lead
    // out of it.
    if (std::regex_match(name, FileNamePattern())) {
      const auto path = filesDir_ / name;
      std::error_code ec;
      if (std::filesystem::is_regular_file(path, ec)) return FileAnswer(request, ReadFile(path), ContentTypeFor(name));
    }
  }
  return S3Error(404, "NoSuchKey", "The specified key does not exist.");
}

}  // namespace golf::service
