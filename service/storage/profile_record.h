#pragma once
// A player profile as stored. Clubs and selected clubs are kept as the JSON text the game API
// reads and writes; the stores never look inside them.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace golf::service {

// Coins, gems and cups stay within what the game reads: a signed 32-bit integer.
constexpr std::int64_t kProfileTotalMax = 2147483647;

struct ProfileRecord {
  std::string id;
  std::string identityId;
  std::int64_t coins = 0, gems = 0, cups = 0;
  std::string clubsJson = "[]";
  std::string selectedClubsJson = "{}";
  std::optional<std::string> currentBall, currentTrail, currentHoleEffect, attribution;
  std::int64_t freeCoinsNext = 0;
  // The ladder period in which each of the four rewarded videos was last watched, -1 for never.
  std::array<std::int64_t, 4> ads{-1, -1, -1, -1};
  std::int64_t totalGames = 0, wonGames = 0;
};

// A change of one profile made inside the store's transaction, with the profile row held against
// every other writer (in this process or another). It may run more than once when the store
// retries a transaction, so it changes nothing but the record it is given. It refuses by
// throwing: the transaction is rolled back and the exception reaches the caller.
using ProfileChange = std::function<void(ProfileRecord&)>;

}  // namespace golf::service
