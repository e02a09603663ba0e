#pragma once
// The match display's default view: its pause button opens the pause popup by name.
#include <string>

#include "economy/game_screen.h"

namespace engine {
class UIButton;
class UIPopup;
}  // namespace engine

namespace golf {

class DefaultView : public GameScreen {
 public:
  engine::UIButton* pauseButton = nullptr;
  std::string prizePopupName = "Pause";
  // The popup last shown.
  engine::UIPopup* pausePopup = nullptr;

  void OnPauseClicked();

  void OnEnable() override;
};

}  // namespace golf
