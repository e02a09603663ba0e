// The game's command line: the autoplay's mode and setting in any case, only playable settings,
// only named screens, and the runs that end at the parse (help, version, a bad option).
#include "app/game_options.h"

#include <gtest/gtest.h>

#include <vector>

namespace golf {
namespace {

std::variant<GameOptions, int> Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "golf");
  return GameOptions::Parse(static_cast<int>(args.size()), args.data());
}

TEST(GameOptionsTest, AutoplayTakesAModeAndAPlayableSettingByNameInAnyCase) {
  auto parsed = Parse({"--headless", "--autoplay", "2", "--mode", "race", "--setting", "deathvalley", "--data", "d"});
  ASSERT_TRUE(std::holds_alternative<GameOptions>(parsed));
  const auto& options = std::get<GameOptions>(parsed);
  EXPECT_TRUE(options.headless);
  EXPECT_EQ(options.autoplay, 2);
  EXPECT_EQ(options.mode, GameMode::Race);
  EXPECT_EQ(options.setting, SettingType::DeathValley);
  EXPECT_EQ(options.dataDir, "d");

  const GameOptions defaults = std::get<GameOptions>(Parse({"--autoplay", "1"}));
  EXPECT_FALSE(defaults.mode.has_value()) << "both modes in turn";
  EXPECT_FALSE(defaults.setting.has_value()) << "every affordable setting in turn";
}

TEST(GameOptionsTest, RunsThatEndAtTheParseGiveTheirExitCode) {
  struct Case {
    std::vector<const char*> args;
    int exitCode;
  };
  const Case cases[] = {
      {{"--help"}, 0},
      {{"--version"}, 0},
      {{"--mode", "Golf"}, 105},                  // not a mode
      {{"--setting", "ComingSoon"}, 105},         // not a setting anyone can play
      {{"--screen", "credits"}, 105},             // not a named screen
      {{"--autoplay", "-1"}, 105},
      {{"--no-such-option"}, 109},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    auto parsed = Parse(c.args);
    ASSERT_TRUE(std::holds_alternative<int>(parsed));
    EXPECT_EQ(std::get<int>(parsed), c.exitCode);
  }
}

}  // namespace
}  // namespace golf
