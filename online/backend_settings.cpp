/*
 * Keeps the service's address, region and identity pool in static fields shared by the whole
 * process, and checks the route configuration on the way in. InitConfigUrl records where that
 * configuration is found, InitAppSync takes its content, and IsReady tells whether the host and
 * pool have been filled.
 */
#include "online/backend_settings.h"

#include <nlohmann/json.hpp>

#include <regex>
#include <stdexcept>
#include <vector>

#include "online/backend_exceptions.h"
#include "online/credential.h"
#include "common/json_merge.h"

namespace golf {

namespace {
// Keeps empty parts, so the counts checked in InitAppSync are strict: "a::b" gives three parts,
// and an empty text gives one.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts(1);
  for (char c : text) {
    if (c == separator) {
      parts.emplace_back();
    } else {
      parts.back().push_back(c);
    }
  }
  return parts;
}
}  // namespace

// A missing map and a missing key throw the same exception. The returned reference points into
// dataFiles and lasts only as long as that entry.
const std::string& ConfigDataStruct::operator[](const std::string& key) const {
  if (dataFiles) {
    if (auto it = dataFiles->find(key); it != dataFiles->end()) return it->second;
  }
  throw BackendRouteConfigDataNotFountException("key not found in dataFiles");
}

void BackendSettings::InitConfigUrl(const std::string& configUrl) {
  ServerConfigUrl = configUrl;
  // Captures the last path segment up to its first dot: a path ending in /abc.json gives abc. A
  // trailing slash gives an empty name, which InitAppSync later replaces with the host's first
  // label.
  static const std::regex name(R"(.*\/([^\/\.]*))");
  std::smatch match;
  if (std::regex_search(configUrl, match, name)) AppSyncIdForAnalytics = match[1].str();
}

void BackendSettings::InitAppSync(const std::string& configDataString) {
  ConfigDataStruct record;
  MergeJson(nlohmann::json::parse(configDataString), record);
  if (record.appsyncHost.empty() || record.cognitoIdentityPoolId.empty()) throw std::runtime_error("Route config format error");
  InitAppSync(record);
}

void BackendSettings::InitAppSync(const ConfigDataStruct& configData) {
  // The whole document is checked before anything of it is kept: a half-applied one would count
  // as ready and sign requests for an empty region.
  const auto pool = Split(configData.cognitoIdentityPoolId, ':');
  if (pool.size() != 2) throw std::runtime_error("cognitoIdentityPoolId format error");
  const auto labels = Split(configData.appsyncHost, '.');
  if (labels.size() != 5) throw std::runtime_error("appsyncHost format error");

  RouteConfigData = configData;
  CognitoIdentityPoolId = configData.cognitoIdentityPoolId;
  AppsyncHost = configData.appsyncHost;
  if (AppSyncIdForAnalytics.empty() || AppSyncIdForAnalytics == "NullAppSyncId") AppSyncIdForAnalytics = labels.front();
  AppsyncUri = configData.appsyncUri.empty() ? "/graphql" : configData.appsyncUri;
  // A pool "eu-west-1:xyz" yields the region eu-west-1; a host "a.b.eu-west-1.d.e" yields it as
  // the third of its five labels.
  CognitoIdentityPoolRegion = pool[0];
  AppsyncRegion = labels[2];
}

bool BackendSettings::IsReady() { return !AppsyncHost.empty() && !CognitoIdentityPoolId.empty(); }

void BackendSettings::InitModeratorCognitoUserPool(const std::string& cognitoModeratorUserPoolId,
                                                   const std::string& cognitoModeratorAppClientId,
                                                   const std::string& cognitoModeratorAppClientSecret,
                                                   const std::string& cognitoModeratorLoginKey,
                                                   const std::string& cognitoModeratorPasswordKey) {
  Credential::CognitoUserPoolSet(cognitoModeratorUserPoolId, cognitoModeratorAppClientId, cognitoModeratorAppClientSecret,
                                 cognitoModeratorLoginKey, cognitoModeratorPasswordKey);
  CognitoModeratorLoginKey = cognitoModeratorLoginKey;
  CognitoModeratorPasswordKey = cognitoModeratorPasswordKey;
}

void BackendSettings::Reset() {
  ServerConfigUrl.clear();
  CognitoIdentityPoolId.clear();
  CognitoIdentityPoolRegion.clear();
  AppsyncHost.clear();
  AppsyncUri.clear();
  AppsyncRegion.clear();
  RouteConfigData = {};
  CognitoModeratorLoginKey.clear();
  CognitoModeratorPasswordKey.clear();
  SlackErrorChanelWebHook.clear();
  // The start value is this marker and not an empty text; InitAppSync treats both as unset.
  AppSyncIdForAnalytics = "NullAppSyncId";
}

}  // namespace golf
