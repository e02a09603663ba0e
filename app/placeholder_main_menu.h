#pragma once
// A stand-in "MainMenu" scene until the real main menu joins the game: a top bar with the
// profile's coins, gems and cups, kept up to date.
#include "engine/core/disposable.h"
#include "engine/core/game_object.h"

namespace engine {
class Text;
}

namespace golf {

class PlaceholderMainMenu : public engine::Behaviour {
 public:
  static constexpr const char* SceneName = "MainMenu";

  engine::Text* coins = nullptr;
  engine::Text* gems = nullptr;
  engine::Text* cups = nullptr;

  static void Register();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowProfile();
  engine::Subscription profileChanged;
};

}  // namespace golf
