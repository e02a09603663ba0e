/*
 * Turns two packed text resources into the version texts the game reports. One is parsed into
 * build number and date, the other is trimmed and shortened, and the long version joins both with
 * a letter for the environment. The parsing functions work on their arguments alone, while the
 * accessors keep the results in function-local statics.
 */
#include "app/game_version.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "common/common_utils.h"
#include "engine/core/resources.h"

namespace golf {
namespace {

// A resource that cannot be loaded reads as empty text, which both parsers then reject by
// throwing.
std::string Resource(const char* path) { return engine::Resources::LoadText(path).value_or(""); }

const GameVersion::BuildInfo& CachedBuildInfo() {
  // When parsing throws, the static stays uninitialised, so the next call tries again and throws
  // again instead of returning half-filled data.
  static const GameVersion::BuildInfo info = GameVersion::ParseBuildNumber(Resource(GameVersion::BuildNumberResourcesPath));
  return info;
}

}  // namespace

GameVersion::BuildInfo GameVersion::ParseBuildNumber(const std::string& text) {
  BuildInfo info;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    // With Windows line endings getline leaves the carriage return, which would become part of the
    // value.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A value can therefore not contain an equals sign: "a=b=c" is skipped whole.
    if (std::count(line.begin(), line.end(), '=') != 1) continue;
    const size_t split = line.find('=');
    // Nothing is trimmed, so "build.number = 12" gives a key with a trailing space and matches
    // neither name.
    const std::string key = line.substr(0, split);
    const std::string value = line.substr(split + 1);
    if (key == BuildNumberKey) info.number = value;
    if (key == BuildTimestampKey) info.date = value;
  }
  if (info.number.empty() || info.date.empty()) throw std::runtime_error("versionNumber or versionDate is empty");
  return info;
}

std::string GameVersion::ShortVersionOf(const std::string& version, bool onIos) {
  const auto dots = std::count(version.begin(), version.end(), '.');
  if (dots == 1 || dots == 2) return version;
  if (dots >= 3 && onIos) {
    size_t at = 0;
    for (int i = 0; i < 3; ++i) at = version.find('.', i == 0 ? 0 : at + 1);
    return version.substr(0, at);
  }
  throw std::runtime_error("Application.version " + version + " contains " + std::to_string(dots) + " dots");
}

std::string GameVersion::LongVersionOf(const std::string& shortVersion, const std::string& buildNumber,
                                       GameEnvironment environment) {
  const bool hasLetter = std::any_of(buildNumber.begin(), buildNumber.end(),
                                     [](unsigned char c) { return std::isalpha(c) != 0; });
  return shortVersion + "." + buildNumber + (hasLetter ? "" : GetEnvironmentLetter(environment));
}

const std::string& GameVersion::BuildNumber() { return CachedBuildInfo().number; }
const std::string& GameVersion::BuildDate() { return CachedBuildInfo().date; }

const std::string& GameVersion::ApplicationVersionShort() {
  // The packed resource is what a player build reports; its line break is not part of it.
  static const std::string version =
      ShortVersionOf(CommonUtils::Trimmed(Resource(AppVersionResourcesPath)),
                     engine::Application::platform() == "IPhonePlayer");
  return version;
}

std::string GameVersion::ApplicationVersionLong() {
  return LongVersionOf(ApplicationVersionShort(), BuildNumber(), Environment());
}

GameEnvironment GameVersion::Environment() { return engine::Application::environment(); }

std::string GameVersion::GetEnvironmentLetter(GameEnvironment environment) {
  switch (environment) {
    case GameEnvironment::Development: return "d";
    case GameEnvironment::Store: return "";
    case GameEnvironment::PreStore: return "pre";
  }
  throw std::out_of_range("Unknown game environment " + std::to_string(static_cast<int>(environment)));
}

}  // namespace golf
