/*
 * Fills the standings rows and switches their grid. The first OnEnable gathers the authored rows
 * into a list; Show writes the place and hands the data to UpdateRows, which pairs rows and data
 * by index. Before that first enable the list is empty, so Show fills no rows.
 */
#include "match/view/pre_result_table.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "match/player_data.h"
#include "match/view/decimal_text.h"
#include "match/view/pre_player_row.h"

namespace golf {

void PreResultTable::OnEnable() {
  if (isInited) return;
  isInited = true;
  playerList = {player1Row, player2Row, player3Row, player4Row, player5Row, player6Row};
}

void PreResultTable::Show(GameMode mode, const PlayerRows& playerDataList,
                          int playerPlace) {
  // Other modes leave the grid as it is, though the rows are still filled.
  if (mode == GameMode::Classic && playerGrid) playerGrid->SetActive(true);
  if (placeValueText) placeValueText->text = std::to_string(playerPlace);
  UpdateRows(playerDataList);
}

void PreResultTable::UpdateRows(const PlayerRows& playerDataList) {
  // The table has six rows for six start positions; other counts fill what fits.
  for (size_t i = 0; i < playerList.size() && i < playerDataList.size(); ++i) {
    PrePlayerRow* row = playerList[i].get();
    const PlayerData* data = playerDataList[i].get();
    // A skipped row keeps its earlier content, and later players do not move up.
    if (!row || !data) continue;
    row->SetPlayerName(data->PlayerName());
    const int turns = data->ShownTotalTurns();
    row->SetTurnCount(turns == 0 ? "-" : std::to_string(turns));
    row->SetIsHoleReached(data->IsHoleReached());
    row->SetTimeValue(DecimalText(data->TotalTime()));
    const engine::Color color = data->IsYou() ? playerColor : otherPlayerColor;
    if (row->playerName) row->playerName->color = color;
    if (row->turnCount) row->turnCount->color = color;
    if (row->flagImage) row->flagImage->color = color;
  }
}

void PreResultTable::Hide() {
  if (playerGrid) playerGrid->SetActive(false);
}

// Show does not reactivate this object, so after HideAll the caller has to do that as well.
void PreResultTable::HideAll() {
  Hide();
  gameObject().SetActive(false);
}

}  // namespace golf
