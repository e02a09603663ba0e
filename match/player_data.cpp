/*
 * Keeps one standings row and totals it in two ways: the player's row returns the values set from
 * outside, an opponent's sums its first recordCount records.
 */
#include "match/player_data.h"

#include <algorithm>

namespace golf {

namespace {
// One row per hole of a course.
constexpr size_t InitialRecordCapacity = 3;
}  // namespace

PlayerData::PlayerData(std::string name, std::shared_ptr<engine::Sprite> avatarPicture, bool isPlayer)
    : playerName(std::move(name)), avatar(std::move(avatarPicture)), isYou(isPlayer) {
  playerRecords.reserve(InitialRecordCapacity);
}

// The count is capped at the records held. With strokes 3, 4 and 2, a count of 2 gives 7.
int PlayerData::GetTurns(size_t recordCount) const {
  if (isYou) return playerTurns;
  int sum = 0;
  for (size_t i = 0; i < std::min(recordCount, playerRecords.size()); ++i) sum += playerRecords[i]->GetLevelTurns();
  return sum;
}

float PlayerData::GetTime(size_t recordCount) const {
  if (isYou) return playerTime;
  float sum = 0;
  for (size_t i = 0; i < std::min(recordCount, playerRecords.size()); ++i) sum += playerRecords[i]->GetLevelTime();
  return sum;
}

void PlayerData::AddLevelRecord(std::shared_ptr<BallLevelRecord> levelRecord) {
  playerRecords.push_back(std::move(levelRecord));
}

}  // namespace golf
