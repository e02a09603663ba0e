#pragma once
// The options of the game's command line. CLI11 stays inside the .cpp.
#include <optional>
#include <string>
#include <variant>

#include "common/game_mode.h"
#include "common/setting_type.h"

namespace golf {

struct GameOptions {
  bool headless = false;
  std::string screenshot;
  std::string settingsFile;
  std::string dataDir;
  // Also writes the log here: the game time on each line, debug lines (sounds, requests) too.
  std::string logFile;
  int frames = 0;
  std::optional<std::string> openedFromNotification;
  // Matches the test input driver plays through the real screens; 0 plays none.
  int autoplay = 0;
  // The autoplay's mode and setting; unset plays both modes and every affordable setting in turn.
  std::optional<GameMode> mode;
  std::optional<SettingType> setting;
  // A screen to open (see NamedScreen), for a look or a picture of it.
  std::string screen;

  // The options, or the exit code of a run that ends here (--help, --version, a bad option).
  static std::variant<GameOptions, int> Parse(int argc, const char* const* argv);
};

}  // namespace golf
