#include "app/pause_menu.h"

#include "engine/ui/ui_popup.h"
#include "match/game_controller.h"

namespace golf {

void PauseMenu::OnEnable() { BindButton(finishButton, [this] { OnFinishClicked(); }); }

void PauseMenu::OnFinishClicked() {
  if (popup) popup->Hide();
  // The match counts as left; the controller fades to the main menu.
  if (GameController* controller = GameController::Instance()) controller->OnExitClicked();
}

}  // namespace golf
