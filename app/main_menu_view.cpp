/*
 * Plays two sounds when asked for a mode click and, on waking, initialises the bag if one is
 * assigned.
 */
#include "app/main_menu_view.h"

#include "economy/club_menu_view.h"
#include "engine/audio/audio_controller.h"

namespace golf {

void MainMenuView::OnClickModePlaySound() {
  engine::AudioController::Play("Tap");
  engine::AudioController::Play("Window_Whoosh");
}

void MainMenuView::Awake() {
  if (clubMenuView) clubMenuView->Init();
}

}  // namespace golf
