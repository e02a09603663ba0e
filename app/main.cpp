// golf: the game. Reads its options and runs; see GameOptions for what they are and GameRun for
// what a run does with them.
#include <variant>

#include "app/game_options.h"
#include "app/game_run.h"

int main(int argc, char** argv) {
  auto parsed = golf::GameOptions::Parse(argc, argv);
  if (const int* exitCode = std::get_if<int>(&parsed)) return *exitCode;
  return golf::GameRun(std::get<golf::GameOptions>(std::move(parsed))).Run(argc, argv);
}
