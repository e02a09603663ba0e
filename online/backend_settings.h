#pragma once
// Where the service lives, read from the route configuration at the first credential fetch and
// kept for the process.
#include <string>

#include "online/config_data_struct.h"

namespace golf {

class BackendSettings {
 public:
  static inline std::string ServerConfigUrl;
  static inline std::string CognitoIdentityPoolId;
  static inline std::string CognitoIdentityPoolRegion;
  static inline std::string AppsyncHost;
  static inline std::string AppsyncUri;
  static inline std::string AppsyncRegion;
  static inline ConfigDataStruct RouteConfigData;
  static inline std::string CognitoModeratorLoginKey;
  static inline std::string CognitoModeratorPasswordKey;
  static inline std::string SlackErrorChanelWebHook;
  static inline std::string AppSyncIdForAnalytics = "NullAppSyncId";

  static void InitConfigUrl(const std::string& configUrl);
  // Reads and checks a route configuration document; a malformed one throws and changes nothing.
  static void InitAppSync(const std::string& configDataString);
  static void InitAppSync(const ConfigDataStruct& configData);
  static bool IsReady();
  static void InitModeratorCognitoUserPool(const std::string& cognitoModeratorUserPoolId,
                                           const std::string& cognitoModeratorAppClientId,
                                           const std::string& cognitoModeratorAppClientSecret,
                                           const std::string& cognitoModeratorLoginKey,
                                           const std::string& cognitoModeratorPasswordKey);
  // Back to the state at start (tests, and a fresh sign-in of a test run).
  static void Reset();
};

}  // namespace golf
