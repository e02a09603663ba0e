#include "match/view/game_window_holder.h"

#include "match/game_controller.h"
#include "match/view/pre_result_table.h"

namespace golf {

void GameWindowHolder::OnEnable() {
  if (!controller) controller = GameController::DoesInstanceExist();
  if (!controller) return;
  // The holder, not the table, listens: hiding the whole table deactivates it, and it must still
  // hear the next hole's standings.
  subscriptions.Add(controller->StandingsChanged.Subscribe([this](GameMode mode, const PlayerRows& rows, int place) {
    if (preResultTable) preResultTable->Show(mode, rows, place);
  }));
  subscriptions.Add(controller->StandingsGridHidden.Subscribe([this] {
    if (preResultTable) preResultTable->Hide();
  }));
  subscriptions.Add(controller->StandingsHidden.Subscribe([this] {
    if (preResultTable) preResultTable->HideAll();
  }));
}

void GameWindowHolder::OnDisable() { subscriptions.Clear(); }

}  // namespace golf
