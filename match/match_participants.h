#pragma once
// Who plays each hole and their standings rows. Per hole: the player on its start position and
// one replay opponent on every other one, named, with an avatar, a random skin and a replay of
// the same hole from the same start position on the mode's clock. Per course: one row per start
// position, in start-position order, with the opponents' records and the player's totals.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/game_mode.h"
#include "engine/core/disposable.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/prefab.h"
#include "match/standings.h"

namespace engine {
class Sprite;
class Transform;
}

namespace golf {

class BallLevelRecord;
class Course;
class Player;
class RecordsDictionary;

class MatchParticipants {
 public:
  using Avatar = std::shared_ptr<engine::Sprite>;
  // Opponents start their replays this long after they are set up: the start sequence's length.
  static constexpr float RecordTimeShift = -3;

  // Authored (given by the match controller).
  engine::PrefabRef playerTemplate;
  std::shared_ptr<const RecordsDictionary> recordsDictionary;
  // Entry 0 is the player's, entries 1 onward the opponents'.
  std::vector<Avatar> playerAvatarList;
  // The profile name shown on the player's row.
  std::function<std::string()> playerRowName;
  // Called when an opponent's replay holes out.
  std::function<void()> opponentHoleReached;

  // Record choice: a uniformly random record of the list played from this start position.
  static std::shared_ptr<BallLevelRecord> ChooseBallLevelRecord(
      int startPosition, const std::vector<std::shared_ptr<BallLevelRecord>>& list);

  void SetEnemyNames(std::vector<std::string> nameList) { enemyNames = std::move(nameList); }
  const std::vector<std::string>& EnemyNames() const { return enemyNames; }

  // The player's own participant, created once by the controller.
  void SetYou(Player* player);
  Player* You() const { return you.get(); }
  void SetCourse(std::shared_ptr<Course> c, GameMode mode);
  // Opponents are created under this transform.
  void SetOpponentParent(engine::Transform* parent) { opponentParent = parent; }

  void InitYouPlayer();
  // Returns the player's start position.
  engine::Vector3 InitEnemiesAndPlayer();
  void DisposeEnemiesAndPlayer();
  engine::Vector3 MovePlayerToLevelStart();
  void PlayLevelRecords();
  Player* FillPlayerData(int i, int& j, std::shared_ptr<BallLevelRecord> record);
  void InitPlayerData(int index, const std::string& playerName, Avatar avatar,
                      std::shared_ptr<BallLevelRecord> record, bool isPlayer);
  void RandomizeEnemiesSkins();
  void InitPlayersIsHoleReached();
  void SetYourIsHoleReached();
  void SetPlayersIsHoleReached();
  void SetPlayerTurnsAndTime();
  void ClassicLevelFailed();
  bool AllRowsHoleReached() const;
  bool AnyEnemyVisible() const;
  void SaveLastLevelRecord();
  void ClearPlayerList();

  const std::vector<engine::ObjectPtr<Player>>& EnemyPlayers() const { return enemyPlayers; }
  const PlayerRows& PlayerList() const { return playerList; }
  PlayerRows& PlayerList() { return playerList; }
  const std::shared_ptr<PlayerData>& YouData() const { return youData; }
  const std::shared_ptr<BallLevelRecord>& LastLevelRecord() const { return ballLevelRecord; }
  void ClearLastLevelRecord() { ballLevelRecord.reset(); }

 private:
  std::vector<std::string> enemyNames;
  engine::ObjectPtr<Player> you;
  std::vector<engine::ObjectPtr<Player>> enemyPlayers;
  PlayerRows playerList;
  std::shared_ptr<PlayerData> youData;
  std::shared_ptr<BallLevelRecord> ballLevelRecord;
  std::shared_ptr<Course> course;
  GameMode mode = GameMode::Classic;
  engine::ObjectPtr<engine::Transform> opponentParent;
  engine::CompositeDisposable enemySubscriptions;
};

}  // namespace golf
