#pragma once
// The route configuration document: where the game API and the identity pool are, and which
// data files can be downloaded.
#include <map>
#include <optional>
#include <string>

namespace golf {

struct ConfigDataStruct {
  std::string appsyncHost;
  std::string cognitoIdentityPoolId;
  std::string appsyncUri;
  std::optional<std::map<std::string, std::string>> dataFiles;

  // The download URL of a data file; throws BackendRouteConfigDataNotFountException.
  const std::string& operator[](const std::string& key) const;

  template <class F>
  void JsonFields(F&& field) {
    field("appsyncHost", appsyncHost);
    field("cognitoIdentityPoolId", cognitoIdentityPoolId);
    field("appsyncUri", appsyncUri);
    field("dataFiles", dataFiles);
  }
};

}  // namespace golf
