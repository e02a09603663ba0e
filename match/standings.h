#pragma once
// The orders of the standings rows. Every sort is stable: rows that compare equal keep their
// previous relative order, and the rows start in start-position order.
#include <memory>
#include <vector>

#include "common/game_mode.h"
#include "match/player_data.h"

namespace golf {

using PlayerRows = std::vector<std::shared_ptr<PlayerData>>;

struct Standings {
  // Classic during the match: rows holed out on the current hole first, by shown strokes and
  // then total time; then the others by shown strokes.
  static void SortPlayersByPlaceReachedHole(PlayerRows& players);
  static void SortPlayersByPlaceNotReachedHole(PlayerRows& players);
  static void SortPlayersByPlace(PlayerRows& players);
  // Race, during the match and at the end: by total time.
  static void SortPlayersByTime(PlayerRows& players);
  // Classic at the end: by total strokes, then total time.
  static void SortFinishPlayersByPlace(PlayerRows& players);

  static void SortInMatch(GameMode mode, PlayerRows& players);
  static void SortFinal(GameMode mode, PlayerRows& players);

  // Position of the first row of the player; 0 when there is none. The place is this + 1.
  static int GetPlayerIndex(const PlayerRows& players);
};

}  // namespace golf
