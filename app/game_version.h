#pragma once
// The build's version texts (from the packed resources "version/build-number" and
// "version/app-version") and its environment, fixed when the game is built.
#include <string>

#include "engine/core/application.h"

namespace golf {

using GameEnvironment = engine::GameEnvironment;

class GameVersion {
 public:
  static constexpr const char* BuildNumberResourcesPath = "version/build-number";
  static constexpr const char* BuildNumberKey = "build.number";
  static constexpr const char* BuildTimestampKey = "build.timestamp";
  static constexpr const char* AppVersionResourcesPath = "version/app-version";

  // Each read once, then kept for the process. Throw std::runtime_error when the resources do not
  // give them (see the parse functions).
  static const std::string& BuildNumber();
  static const std::string& BuildDate();
  static const std::string& ApplicationVersionShort();
  static std::string ApplicationVersionLong();
  static GameEnvironment Environment();

  // "d" for Development, "" for Store, "pre" for PreStore; throws std::out_of_range otherwise.
  static std::string GetEnvironmentLetter(GameEnvironment environment);

  struct BuildInfo {
    std::string number;
    std::string date;
  };
  // key=value lines; a later line wins; lines without exactly one "=" are skipped. Throws
  // "versionNumber or versionDate is empty" when either is missing.
  static BuildInfo ParseBuildNumber(const std::string& text);
  // One or two dots: as it is. Three or more on iOS: cut before the third dot. Anything else
  // throws "Application.version {text} contains {n} dots".
  static std::string ShortVersionOf(const std::string& version, bool onIos);
  // short + "." + build number, then the environment letter unless the number has a letter.
  static std::string LongVersionOf(const std::string& shortVersion, const std::string& buildNumber,
                                   GameEnvironment environment);
};

}  // namespace golf
