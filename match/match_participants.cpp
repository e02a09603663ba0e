/*
 * Sets up the field of each hole and keeps the standings rows behind it. InitEnemiesAndPlayer
 * drops the previous opponents, places the player and fills the other start positions with replay
 * opponents. Rows are created only while the course has no played holes and are appended in
 * start-position order, so a start position doubles as a row index. youData shares the player's
 * own row in that list. SetYou, SetCourse and InitYouPlayer must come first, because the placement
 * and the replay setup need the player, the course and a drawn start position.
 */
#include "match/match_participants.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "match/course.h"
#include "match/ball_physics.h"
#include "match/level.h"
#include "match/player.h"
#include "match/records_dictionary.h"

namespace golf {

// Null entries and records from other start positions are dropped before the draw, so a null
// result means that no record fits.
std::shared_ptr<BallLevelRecord> MatchParticipants::ChooseBallLevelRecord(
    int startPosition, const std::vector<std::shared_ptr<BallLevelRecord>>& list) {
  std::vector<std::shared_ptr<BallLevelRecord>> candidates;
  for (const auto& record : list) {
    if (record && record->StartPositionIndex() == startPosition) candidates.push_back(record);
  }
  if (candidates.empty()) return nullptr;
  // The upper bound has to be exclusive: with 3 candidates the index is 0, 1 or 2.
  return candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
}

void MatchParticipants::SetYou(Player* player) { you = player; }

void MatchParticipants::SetCourse(std::shared_ptr<Course> c, GameMode gameMode) {
  course = std::move(c);
  mode = gameMode;
}

void MatchParticipants::InitYouPlayer() {
  if (!you || !course) return;
  you->SetStartPositionIndex(engine::Random::Range(0, course->CurrentLevel().StartPositionCount()));
  you->InitYourTime();
}

engine::Vector3 MatchParticipants::InitEnemiesAndPlayer() {
  DisposeEnemiesAndPlayer();
  if (you) {
    you->gameObject().SetActive(true);
    you->SetIsVisible(true);
  }
  InitPlayersIsHoleReached();
  const engine::Vector3 start = MovePlayerToLevelStart();
  PlayLevelRecords();
  RandomizeEnemiesSkins();
  return start;
}

void MatchParticipants::DisposeEnemiesAndPlayer() {
  if (you) you->gameObject().SetActive(false);
  // Cleared before the opponents are destroyed, so none of them can still call
  // opponentHoleReached.
  enemySubscriptions.Clear();
  for (auto& enemy : enemyPlayers) {
    if (enemy) engine::Destroy(&enemy->gameObject());
  }
  enemyPlayers.clear();
}

engine::Vector3 MatchParticipants::MovePlayerToLevelStart() {
  const engine::Vector3 start = course->CurrentLevel().GetStartPosition(you->StartPositionIndex());
  you->SetPosition(start);
  return start;
}

void MatchParticipants::PlayLevelRecords() {
  Level& level = course->CurrentLevel();
  // From the second Race hole on, opponents start offset by the gap in total time instead of
  // together with the player.
  const bool invisibleNegativeTime = mode == GameMode::Race && course->CurrentLevelIndex() > 0;
  const auto* list = recordsDictionary ? recordsDictionary->Find(level.LevelName()) : nullptr;
  int j = 0;
  // The ascending order matters: InitPlayerData appends rows, and this loop is what makes row i
  // belong to start position i.
  for (int i = 0; i < level.StartPositionCount(); ++i) {
    if (i == you->StartPositionIndex()) {
      InitPlayerData(i, playerRowName ? playerRowName() : you->PlayerName(),
                     playerAvatarList.empty() ? nullptr : playerAvatarList[0], nullptr, true);
      continue;
    }
    std::shared_ptr<BallLevelRecord> record = list ? ChooseBallLevelRecord(i, *list) : nullptr;
    Player* enemy = FillPlayerData(i, j, record);
    if (!enemy) continue;
    if (!record) {
      // Without a replay there is no ball to show (a shown one would hold up the Classic hole)
      // and none to touch the hole's volumes.
      enemy->SetIsVisible(false);
      if (enemy->BallPhysics) enemy->BallPhysics->gameObject().SetActive(false);
      continue;
    }
    float shift = RecordTimeShift;
    if (invisibleNegativeTime && static_cast<size_t>(i) < playerList.size()) {
      // FillPlayerData has already added this hole's record, so PreTotalTime covers the earlier
      // holes only. With the player at 40 s, an opponent at 35 s gets 40 - 35 - 3 = 2, and one at
      // 45 s gets -8.
      shift = youData->TotalTime() - playerList[static_cast<size_t>(i)]->PreTotalTime() + RecordTimeShift;
    }
    enemy->StartPlayingLevelRecord(record, shift, invisibleNegativeTime);
  }
}

Player* MatchParticipants::FillPlayerData(int i, int& j, std::shared_ptr<BallLevelRecord> record) {
  engine::GameObject* root = engine::Instantiate(playerTemplate, opponentParent.get());
  Player* enemy = root ? root->GetComponent<Player>() : nullptr;
  if (!enemy) return nullptr;
  const std::string name =
      static_cast<size_t>(j) < enemyNames.size() ? enemyNames[static_cast<size_t>(j)] : std::string();
  // j counts opponents, not start positions, so the player's slot uses up no name. When the names
  // run out, the opponent gets an empty one.
  j += 1;
  enemy->SetPlayerName(name);
  enemy->SetStartPositionIndex(i);
  enemyPlayers.emplace_back(enemy);
  enemySubscriptions.Add(enemy->HoleReached.Subscribe([this] {
    if (opponentHoleReached) opponentHoleReached();
  }));
  // Avatar 0 is the player's, so opponents before the player's slot shift up by one. With the
  // player at start 2 of 4, opponents 0, 1 and 3 get avatars 1, 2 and 3.
  const size_t avatarIndex = static_cast<size_t>(i < you->StartPositionIndex() ? i + 1 : i);
  InitPlayerData(i, name, avatarIndex < playerAvatarList.size() ? playerAvatarList[avatarIndex] : nullptr,
                 std::move(record), false);
  return enemy;
}

void MatchParticipants::InitPlayerData(int index, const std::string& playerName, Avatar avatar,
                                       std::shared_ptr<BallLevelRecord> record, bool isPlayer) {
  // Rows outlive the hole: later holes reuse them and only append records, which is how an
  // opponent's totals grow.
  if (course->LevelsPlayed() == 0) {
    auto row = std::make_shared<PlayerData>(playerName, std::move(avatar), isPlayer);
    if (isPlayer) youData = row;
    playerList.push_back(std::move(row));
  }
  if (record && static_cast<size_t>(index) < playerList.size()) {
    playerList[static_cast<size_t>(index)]->AddLevelRecord(std::move(record));
  }
}

void MatchParticipants::RandomizeEnemiesSkins() {
  for (auto& enemy : enemyPlayers) {
    if (enemy) enemy->RandomizeSkinAndTrail();
  }
}

// Lowering the flag also keeps an opponent's strokes on the new hole out of its shown total until
// its replay holes out.
void MatchParticipants::InitPlayersIsHoleReached() {
  for (auto& row : playerList) row->SetIsHoleReached(false);
}

void MatchParticipants::SetYourIsHoleReached() {
  if (youData) youData->SetIsHoleReached(true);
}

// Rows and opponents are both in start-position order, so skipping the player's row is enough to
// pair them.
void MatchParticipants::SetPlayersIsHoleReached() {
  size_t e = 0;
  for (auto& row : playerList) {
    if (row->IsYou()) continue;
    if (e >= enemyPlayers.size()) break;
    if (Player* enemy = enemyPlayers[e++].get()) row->SetIsHoleReached(enemy->IsHoleReached());
  }
}

// Adds onto the running totals, for example 7 + 3 = 10 strokes, so it must run once per hole; a
// second call would count the hole twice.
void MatchParticipants::SetPlayerTurnsAndTime() {
  if (!youData || !you) return;
  youData->SetPlayerTurns(youData->TotalTurns() + you->Turns());
  youData->SetPlayerTime(youData->TotalTime() + you->Time());
}

// Scores one stroke more than the worst opponent on this hole: 3, 5 and 4 give 6, and no records
// give 1. It has to run before SetPlayerTurnsAndTime for the total to include it.
void MatchParticipants::ClassicLevelFailed() {
  const size_t hole = static_cast<size_t>(course->CurrentLevelIndex());
  int highest = 0;
  for (auto& row : playerList) {
    if (row->IsYou() || row->PlayerRecords().size() <= hole) continue;
    highest = std::max(highest, row->PlayerRecords()[hole]->GetLevelTurns());
  }
  you->SetTurns(highest + 1);
}

bool MatchParticipants::AllRowsHoleReached() const {
  return std::all_of(playerList.begin(), playerList.end(), [](const auto& row) { return row->IsHoleReached(); });
}

bool MatchParticipants::AnyEnemyVisible() const {
  return std::any_of(enemyPlayers.begin(), enemyPlayers.end(),
                     [](const auto& enemy) { return enemy && enemy->IsVisible(); });
}

void MatchParticipants::SaveLastLevelRecord() {
  if (!you) return;
  // A null result leaves the previously saved record in place.
  if (auto record = you->GetLevelRecord()) ballLevelRecord = std::move(record);
}

// youData shares a row of the list, so both go together; otherwise totals would keep going to a
// row no longer shown.
void MatchParticipants::ClearPlayerList() {
  playerList.clear();
  youData.reset();
}

}  // namespace golf
