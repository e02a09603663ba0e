/*
 * Declares the command line to CLI11, which writes most values straight into a local GameOptions
 * through references. The mode and the setting take a detour: they are read as text, checked and
 * normalised by OneOf, and turned into enumerators only after the parse succeeded, so an absent
 * option stays unset. A parse that ends the run yields an exit code in place of the options.
 */
#include "app/game_options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <vector>

#include "app/game_version.h"
#include "app/named_screen.h"
#include "common/common_utils.h"
#include "content/holes/match_content.h"

namespace golf {
namespace {

// An enumerator named on the command line, in any case, among `choices`; the message names them.
template <class E, size_t N>
CLI::Validator OneOf(const E (&choices)[N], const std::string& what) {
  std::string names;
  for (E choice : choices) names += (names.empty() ? "" : ", ") + CommonUtils::GetName(choice);
  // In CLI11 an empty result means accepted, any other text is the error. An accepted word is
  // replaced by the enumerator's own name, so race becomes Race. A word that names no enumerator
  // and one that names an enumerator outside the choices end in the same message, such as 'duel'
  // is not one of Classic, Race. The array is captured by reference and must outlive the
  // validator; names is copied because it is a local.
  return CLI::Validator(
      [&choices, names](std::string& text) -> std::string {
        try {
          const E value = CommonUtils::ParseEnum<E>(text);
          if (std::find(std::begin(choices), std::end(choices), value) != std::end(choices)) {
            text = CommonUtils::GetName(value);
            return {};
          }
        } catch (const std::invalid_argument&) {
        }
        return "'" + text + "' is not one of " + names;
      },
      what);
}

constexpr GameMode ModeChoices[] = {GameMode::Classic, GameMode::Race};

}  // namespace

std::variant<GameOptions, int> GameOptions::Parse(int argc, const char* const* argv) {
  GameOptions options;
  CLI::App app{"Golf: drag back from the ball and release to shoot"};
  std::string mode, setting;
  app.set_version_flag("--version", [] { return "golf " + GameVersion::ApplicationVersionLong(); });
  app.add_flag("--headless", options.headless, "Run without a window: sign in, print the profile and exit");
  app.add_option("--screenshot", options.screenshot,
                 "Save a picture of the game after it signed in (or of the --screen), then exit");
  app.add_option("--frames", options.frames, "Stop after this many frames (0: until done or closed)");
  app.add_option("--settings", options.settingsFile, "Settings file to use instead of the build's own");
  app.add_option("--data", options.dataDir, "Folder for the game's saved data");
  app.add_option("--log-file", options.logFile, "Also write the log to this file: game time on each line, every sound played");
  app.add_option("--opened-from-notification", options.openedFromNotification,
                 "Start as if the reminder of this day had opened the game");
  app.add_option("--autoplay", options.autoplay,
                 "Let the test input driver play this many matches through the screens, one result line each")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--mode", mode, "The autoplay's mode: Classic or Race (default: both in turn)")
      ->check(OneOf(ModeChoices, "MODE"));
  app.add_option("--setting", setting,
                 "The autoplay's course setting, e.g. GreenPark (default: every affordable one in turn)")
      ->check(OneOf(MatchContent::PlayableSettings, "SETTING"));
  std::vector<std::string> screens(std::begin(NamedScreen::Names), std::end(NamedScreen::Names));
  // Unlike the mode and the setting, a screen name must match exactly, case included.
  app.add_option("--screen", options.screen, "Open this screen: " + CLI::detail::join(screens, ", "))
      ->check(CLI::IsMember(screens));
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help and version requests arrive here too, as CLI11 throws for them; exit prints the fitting
    // text and returns 0 for those, an error code otherwise.
    return app.exit(e);
  }
  // The validator has already put the text into its exact form, so this conversion does not fail.
  if (!mode.empty()) options.mode = CommonUtils::ParseEnum<GameMode>(mode);
  if (!setting.empty()) options.setting = CommonUtils::ParseEnum<SettingType>(setting);
  return options;
}

}  // namespace golf
