#pragma once
// One recorded run of a hole: the ball's position at every physics step from the moment shots
// became possible until it dropped, with the hole, start position, mode and strokes.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "common/game_mode.h"

namespace golf {

class BallLevelRecord {
 public:
  static constexpr float FrameTime = 1.0f / 60.0f;

  BallLevelRecord();

  const std::string& LevelName() const { return levelName; }
  const std::string& PlayerId() const { return playerId; }
  GameMode GetGameMode() const { return static_cast<GameMode>(gameMode); }
  int StartPositionIndex() const { return startPositionIndex; }
  float LevelFinishTime() const { return levelFinishTime; }
  int GetLevelTurns() const { return levelTurnsCount; }
  float GetLevelTime() const { return levelFinishTime; }
  const std::vector<engine::Vector3>& Positions() const { return positions; }
  bool HasSamples() const { return !positions.empty(); }

  void SetMetaData(GameMode mode, std::string id, int positionIndex);
  void SetLevelName(std::string name);
  void Add(const engine::Vector3& pos);
  void SetLevelFinished(int turns);
  // Position at a record time, interpolated between samples; the first sample before the
  // start, the last after the end. Throws std::logic_error on a record without samples.
  engine::Vector3 GetPosition(float time) const;

  // The seven stored fields, in their stored order; the replay file reads and writes them. Fields
  // are only ever appended (with a new file version), so stored replays keep their meaning.
  std::string levelName;
  std::string playerId;
  int startPositionIndex = 0;
  int gameMode = 0;
  float levelFinishTime = 0;
  int levelTurnsCount = 0;
  std::vector<engine::Vector3> positions;
};

}  // namespace golf
