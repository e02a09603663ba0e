/*
 * Orders the standings rows by comparing strokes and time, picking the rule by game mode and by
 * whether the match is still running. The Classic order during a match is built in two passes over
 * one vector, first the holed-out rows and then the rest, and the second pass relies on the first.
 */
#include "match/standings.h"

#include <algorithm>
#include <iterator>

namespace golf {

void Standings::SortPlayersByPlaceReachedHole(PlayerRows& players) {
  // Holed-out rows move to the front, ordered among themselves; the rest keep their order.
  auto firstNotReached = std::stable_partition(players.begin(), players.end(),
                                               [](const auto& p) { return p->IsHoleReached(); });
  // Strokes 5, 4, 4 with times 40, 50, 30 become 4/30, 4/50, 5/40.
  std::stable_sort(players.begin(), firstNotReached, [](const auto& a, const auto& b) {
    if (a->ShownTotalTurns() != b->ShownTotalTurns()) return a->ShownTotalTurns() < b->ShownTotalTurns();
    return a->TotalTime() < b->TotalTime();
  });
}

void Standings::SortPlayersByPlaceNotReachedHole(PlayerRows& players) {
  // Expects the holed-out rows in front already, as SortPlayersByPlaceReachedHole leaves them;
  // otherwise holed-out rows behind the first open one would be sorted along. When all have holed
  // out, the range is empty.
  auto firstNotReached =
      std::find_if(players.begin(), players.end(), [](const auto& p) { return !p->IsHoleReached(); });
  std::stable_sort(firstNotReached, players.end(),
                   [](const auto& a, const auto& b) { return a->ShownTotalTurns() < b->ShownTotalTurns(); });
}

void Standings::SortPlayersByPlace(PlayerRows& players) {
  SortPlayersByPlaceReachedHole(players);
  SortPlayersByPlaceNotReachedHole(players);
}

void Standings::SortPlayersByTime(PlayerRows& players) {
  std::stable_sort(players.begin(), players.end(),
                   [](const auto& a, const auto& b) { return a->TotalTime() < b->TotalTime(); });
}

void Standings::SortFinishPlayersByPlace(PlayerRows& players) {
  std::stable_sort(players.begin(), players.end(), [](const auto& a, const auto& b) {
    // Compares TotalTurns, where the in-match sort compares ShownTotalTurns, and does not ask who
    // holed out.
    if (a->TotalTurns() != b->TotalTurns()) return a->TotalTurns() < b->TotalTurns();
    return a->TotalTime() < b->TotalTime();
  });
}

void Standings::SortInMatch(GameMode mode, PlayerRows& players) {
  if (mode == GameMode::Race) {
    SortPlayersByTime(players);
  } else {
    SortPlayersByPlace(players);
  }
}

void Standings::SortFinal(GameMode mode, PlayerRows& players) {
  if (mode == GameMode::Race) {
    SortPlayersByTime(players);
  } else {
    SortFinishPlayersByPlace(players);
  }
}

int Standings::GetPlayerIndex(const PlayerRows& players) {
  auto it = std::find_if(players.begin(), players.end(), [](const auto& p) { return p->IsYou(); });
  return it == players.end() ? 0 : static_cast<int>(std::distance(players.begin(), it));
}

}  // namespace golf
