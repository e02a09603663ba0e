#pragma once
// Opens one of the game's screens by name the way a player gets there (consent pressed, buttons
// of the menus pressed, a match played where needed) and says when it has settled, for a look
// at it or a picture of it.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/task.h"

namespace golf {

class Autoplay;

class NamedScreen : public engine::Behaviour {
 public:
  static constexpr const char* Names[] = {"loading", "consent", "main-menu", "course-choice", "matchmaking", "hole",
                                          "results", "free-rewards", "bag", "dialog", "debug-panel"};
  // What the example dialog says: the network error the game asks to retry after.
  static constexpr const char* DialogMessage = "Network error (Could not connect to server). Press OK to retry.";

  std::string screen;

  bool Ready() const { return ready; }
  // Why the screen cannot be reached; empty while all is well.
  const std::string& Failure() const { return failure; }

  void Awake() override;
  void Update() override;

 private:
  // Steps on the main menu once it has settled.
  void OpenFromMenu();
  void SettleFor(float seconds);

  bool ready = false;
  bool opened = false;
  float settleLeft = -1;
  Autoplay* autoplay = nullptr;
  std::string failure;
  std::unique_ptr<engine::Task<void>> dialog;
};

}  // namespace golf
