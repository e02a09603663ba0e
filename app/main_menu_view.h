#pragma once
// The main menu's home view: it readies the bag before its first opening and gives the mode
// buttons their sounds.
#include "engine/core/game_object.h"

namespace golf {

class ClubMenuView;

class MainMenuView : public engine::Behaviour {
 public:
  ClubMenuView* clubMenuView = nullptr;

  void OnClickModePlaySound();

  void Awake() override;
};

}  // namespace golf
