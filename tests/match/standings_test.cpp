// The standings orders over rows built from records, as the match keeps them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "match/standings.h"

using namespace golf;

namespace {

std::shared_ptr<BallLevelRecord> Record(int turns, float seconds) {
  auto r = std::make_shared<BallLevelRecord>();
  const int samples = static_cast<int>(seconds / BallLevelRecord::FrameTime + 0.5f);
  for (int i = 0; i < samples; ++i) r->Add({0, 0, 0});
  r->SetLevelFinished(turns);
  return r;
}

// Rows hands both the records and the totals of a row to its PlayerData, so an opponent's totals
// simply stay 0 and the player's list of holes stays empty.
struct Row {
  std::string name;
  bool you = false;
  bool holedOut = false;
  std::vector<std::pair<int, float>> holes;  // opponents: (strokes, seconds) per record
  int turns = 0;                             // the player's totals
  float time = 0;
};

// Keeps the given order, which stands for the start positions, and makes new PlayerData objects on
// each call, so sorted lists never share a row.
PlayerRows Rows(const std::vector<Row>& rows) {
  PlayerRows out;
  for (const auto& r : rows) {
    auto d = std::make_shared<PlayerData>(r.name, nullptr, r.you);
    for (auto [turns, seconds] : r.holes) d->AddLevelRecord(Record(turns, seconds));
    d->SetPlayerTurns(r.turns);
    d->SetPlayerTime(r.time);
    d->SetIsHoleReached(r.holedOut);
    out.push_back(d);
  }
  return out;
}

std::vector<std::string> Names(const PlayerRows& rows) {
  std::vector<std::string> out;
  for (const auto& r : rows) out.push_back(r->PlayerName());
  return out;
}

struct Case {
  const char* what;
  void (*sort)(PlayerRows&);
  std::vector<Row> rows;
  std::vector<std::string> expected;
};

// In the first case A has the fewest strokes before this hole, 7, yet comes last because it has
// not holed out; B leads with 4 + 4 = 8 against 9. In the final case You and A tie on 10 strokes,
// and 95.5 s beats 48 + 48 = 96 s. In the race case B and C both total 50 s and keep their start
// order, although C took 18 strokes and B took 2.
TEST(StandingsTest, OrdersKeepTiesInStartPositionOrder) {
  const Case cases[] = {
      {"Classic in-match: holed out first, then by strokes over earlier holes",
       Standings::SortPlayersByPlace,
       {{"A", false, false, {{7, 30}, {5, 20}}},  // 7 before this hole: not holed out yet
        {"You", true, true, {}, 9, 50},
        {"B", false, true, {{4, 30}, {4, 20}}}},
       {"B", "You", "A"}},
      {"Classic in-match: equal strokes by total time, then start order",
       Standings::SortPlayersByPlace,
       {{"A", false, true, {{5, 20}}}, {"B", false, true, {{5, 10}}}, {"C", false, true, {{5, 20}}},
        {"D", false, false, {{3, 5}}}},
       {"B", "A", "C", "D"}},
      {"Classic in-match: the not holed out by shown strokes only",
       Standings::SortPlayersByPlace,
       {{"A", false, false, {{4, 9}, {1, 1}}}, {"B", false, false, {{2, 50}, {9, 1}}}, {"C", false, false, {{2, 10}, {9, 1}}}},
       {"B", "C", "A"}},
      {"Classic final: strokes, then time",
       Standings::SortFinishPlayersByPlace,
       {{"A", false, false, {{5, 48}, {5, 48}}}, {"You", true, false, {}, 10, 95.5f}, {"B", false, false, {{4, 90}, {5, 90}}}},
       {"B", "You", "A"}},
      {"Race: by total time, the current hole's record included",
       Standings::SortPlayersByTime,
       {{"A", false, false, {{1, 30}, {1, 40}}}, {"You", true, true, {}, 3, 60}, {"B", false, false, {{1, 20}, {1, 30}}},
        {"C", false, false, {{9, 20}, {9, 30}}}},
       {"B", "C", "You", "A"}},
  };
  for (const auto& c : cases) {
    // Names the failing case in the output, as all cases share one EXPECT_EQ.
    SCOPED_TRACE(c.what);
    PlayerRows rows = Rows(c.rows);
    c.sort(rows);
    EXPECT_EQ(Names(rows), c.expected);
  }
}

TEST(StandingsTest, PlaceIsThePositionOfThePlayersRow) {
  PlayerRows rows = Rows({{"A", false, false, {}}, {"B", false, false, {}}, {"You", true, false, {}}, {"C", false, false, {}}});
  EXPECT_EQ(Standings::GetPlayerIndex(rows), 2);
  // With no player's row the answer is 0, the same as for a player in the lead.
  EXPECT_EQ(Standings::GetPlayerIndex(Rows({{"A", false, false, {}}, {"B", false, false, {}}})), 0);
}

TEST(StandingsTest, ModesPickTheirOrders) {
  // In Classic the holed-out row leads during the match; at the end only the totals count.
  const std::vector<Row> rows = {{"A", false, false, {{2, 10}}}, {"B", false, true, {{6, 30}}}};
  // The sorts reorder their list in place, so each order gets its own list in start order.
  PlayerRows inMatch = Rows(rows), final = Rows(rows), race = Rows(rows);
  Standings::SortInMatch(GameMode::Classic, inMatch);
  Standings::SortFinal(GameMode::Classic, final);
  Standings::SortInMatch(GameMode::Race, race);
  EXPECT_EQ(Names(inMatch), (std::vector<std::string>{"B", "A"}));
  // A's 2 strokes beat B's 6 once holing out no longer counts.
  EXPECT_EQ(Names(final), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(Names(race), (std::vector<std::string>{"A", "B"}));
}

}  // namespace
