#pragma once
// One participant's standings row. Opponents' totals come from their replay records; the
// player's from the accumulated values the match sets.
#include <memory>
#include <string>
#include <vector>

#include "match/ball_level_record.h"

namespace engine {
class Sprite;
}

namespace golf {

class PlayerData {
 public:
  // The avatar is a picture the UI owns; the row only carries it.
  PlayerData(std::string name, std::shared_ptr<engine::Sprite> avatar, bool isPlayer);

  int GetTurns(size_t recordCount) const;
  float GetTime(size_t recordCount) const;
  int TotalTurns() const { return GetTurns(playerRecords.size()); }
  // The player's row has no records but still has its accumulated totals.
  int PreTotalTurns() const { return GetTurns(playerRecords.empty() ? 0 : playerRecords.size() - 1); }
  float TotalTime() const { return GetTime(playerRecords.size()); }
  float PreTotalTime() const { return GetTime(playerRecords.empty() ? 0 : playerRecords.size() - 1); }
  // An opponent's strokes on the current hole count once its replay has holed out.
  int ShownTotalTurns() const { return isHoleReached ? TotalTurns() : PreTotalTurns(); }
  int Turns() const { return ShownTotalTurns(); }

  void AddLevelRecord(std::shared_ptr<BallLevelRecord> levelRecord);
  void SetPlayerName(std::string name) { playerName = std::move(name); }
  void SetIsHoleReached(bool isReached) { isHoleReached = isReached; }
  void SetPlayerTurns(int turns) { playerTurns = turns; }
  void SetPlayerTime(float time) { playerTime = time; }

  const std::string& PlayerName() const { return playerName; }
  const std::shared_ptr<engine::Sprite>& Avatar() const { return avatar; }
  const std::vector<std::shared_ptr<BallLevelRecord>>& PlayerRecords() const { return playerRecords; }
  bool IsYou() const { return isYou; }
  bool IsHoleReached() const { return isHoleReached; }

 private:
  std::string playerName;
  std::vector<std::shared_ptr<BallLevelRecord>> playerRecords;
  std::shared_ptr<engine::Sprite> avatar;
  int playerTurns = 0;
  float playerTime = 0;
  bool isYou = false;
  bool isHoleReached = false;
};

}  // namespace golf
