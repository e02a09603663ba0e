#pragma once
// The pause popup of a match: its finish button leaves the match for the main menu. Closing it
// without leaving is the popup's own close button.
#include "economy/game_screen.h"

namespace engine {
class UIButton;
class UIPopup;
}  // namespace engine

namespace golf {

class PauseMenu : public GameScreen {
 public:
  static constexpr const char* PopupName = "Pause";

  engine::UIButton* finishButton = nullptr;
  engine::UIPopup* popup = nullptr;

  void OnFinishClicked();

  void OnEnable() override;
};

}  // namespace golf
