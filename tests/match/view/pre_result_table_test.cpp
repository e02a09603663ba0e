/*
 * Fills the results table with six players and checks the texts, colours and flags that come out.
 * Player data passes through Show, which writes element i of the list into row i and the place
 * into its own text. The rows stay where they are, so a later call has to overwrite everything the
 * previous one left. Grid and table are hidden separately, which lets a race show the place alone.
 */
#include "match/view/pre_result_table.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "match/player_data.h"
#include "match/view/pre_player_row.h"
#include "test_match_view.h"

using namespace golf;

namespace {

std::shared_ptr<BallLevelRecord> Record(int turns, float seconds) {
  auto r = std::make_shared<BallLevelRecord>();
  r->levelTurnsCount = turns;
  r->levelFinishTime = seconds;
  return r;
}

class PreResultTableTest : public ::testing::Test {
 protected:
  std::vector<PrePlayerRow*> Rows() const {
    return {table.player1Row.get(), table.player2Row.get(), table.player3Row.get(),
            table.player4Row.get(), table.player5Row.get(), table.player6Row.get()};
  }
  // Index 2 is the player's own entry, and the true last argument marks it as such.
  static std::vector<std::shared_ptr<PlayerData>> SixRows() {
    std::vector<std::shared_ptr<PlayerData>> rows;
    for (int i = 0; i < 6; ++i) {
      rows.push_back(std::make_shared<PlayerData>(i == 2 ? "You" : "Opponent " + std::to_string(i), nullptr, i == 2));
    }
    return rows;
  }

  engine::HeadlessRunner runner;
  MatchHudLayout hud = golf::testing::ScreenHud(nullptr);
  // Bound to what hud holds, so it has to be declared after hud, as members are initialised in
  // declaration order.
  PreResultTable& table = *hud.table;
};

TEST_F(PreResultTableTest, RowsShowNamesStrokesFlagsAndTimesInTheOrderGiven) {
  auto rows = SixRows();
  // These totals are set directly, without level records, and must show just as summed records do.
  rows[2]->SetPlayerTurns(9);
  rows[2]->SetPlayerTime(95.5f);
  rows[2]->SetIsHoleReached(true);
  // 7 and 4 strokes in 2 s and 1.25 s: holed out, so both holes count.
  rows[0]->AddLevelRecord(Record(7, 2.0f));
  rows[0]->AddLevelRecord(Record(4, 1.25f));
  rows[0]->SetIsHoleReached(true);
  // Not holed out on its first hole yet: no strokes to show.
  rows[1]->AddLevelRecord(Record(5, 0.5f));

  table.Show(GameMode::Classic, rows, 3);
  EXPECT_TRUE(table.playerGrid->activeSelf());
  EXPECT_EQ(table.placeValueText->text, "3");
  const auto view = Rows();
  EXPECT_EQ(view[2]->PlayerName(), "You");
  EXPECT_EQ(view[2]->TurnCount(), "9");
  EXPECT_EQ(view[2]->TimeValue(), "95.5");
  EXPECT_TRUE(view[2]->FlagImage()->gameObject().activeSelf());
  EXPECT_EQ(view[0]->TurnCount(), "11");
  // Level times add up, 2 + 1.25 = 3.25, and print as plain seconds without padding zeros.
  EXPECT_EQ(view[0]->TimeValue(), "3.25");
  // The 5 recorded strokes stay behind a dash until the hole is reached, while the time shows at
  // once.
  EXPECT_EQ(view[1]->TurnCount(), "-");
  EXPECT_EQ(view[1]->TimeValue(), "0.5");
  EXPECT_FALSE(view[1]->FlagImage()->gameObject().activeSelf());
  for (size_t i = 0; i < view.size(); ++i) {
    const engine::Color expected = i == 2 ? table.playerColor : table.otherPlayerColor;
    EXPECT_EQ(view[i]->PlayerNameTextMesh()->color, expected) << i;
    EXPECT_EQ(view[i]->TurnCountTextMesh()->color, expected) << i;
    EXPECT_EQ(view[i]->FlagImage()->color, expected) << i;
  }

  // A new order moves the texts, not the rows.
  std::swap(rows[0], rows[2]);
  table.Show(GameMode::Classic, rows, 1);
  EXPECT_EQ(view[0]->PlayerName(), "You");
  EXPECT_EQ(view[0]->PlayerNameTextMesh()->color, table.playerColor);
  // Row 2 was painted in the player's colour by the first call, so Show has to reset colours as
  // well as set them.
  EXPECT_EQ(view[2]->PlayerNameTextMesh()->color, table.otherPlayerColor);
  EXPECT_EQ(table.placeValueText->text, "1");
}

TEST_F(PreResultTableTest, RaceShowsOnlyThePlaceOnceTheGridIsHidden) {
  auto rows = SixRows();
  table.Show(GameMode::Classic, rows, 2);
  table.Hide();
  EXPECT_FALSE(table.playerGrid->activeSelf());
  // Unlike Classic, this mode must leave the closed grid closed while still updating the place.
  table.Show(GameMode::Race, rows, 4);
  EXPECT_FALSE(table.playerGrid->activeSelf());
  EXPECT_EQ(table.placeValueText->text, "4");
  EXPECT_TRUE(table.gameObject().activeSelf());
  table.HideAll();
  EXPECT_FALSE(table.gameObject().activeSelf());
  EXPECT_EQ(hud.windows->PreResultTable(), &table);
}

}  // namespace
