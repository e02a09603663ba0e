#pragma once
// One run of the game after its options are read: the saved data, the embedded game service when
// the settings ask for it, the window (unless headless), the scenes, and the frames until the run
// is over: closed by the player, quit by the game, or, for the runs that check something, when the
// sign-in, the autoplay's matches or the named screen are done.
#include "app/game_options.h"

namespace golf {

class GameRun {
 public:
  // Exit code when the start-up itself fails (settings, service, window).
  static constexpr int StartupFailedExitCode = 2;

  explicit GameRun(GameOptions options) : options(std::move(options)) {}

  // argv is read again for the settings file.
  int Run(int argc, const char* const* argv);

 private:
  GameOptions options;
};

}  // namespace golf
