#include "match/ball_level_record.h"

#include <cmath>
#include <stdexcept>

namespace golf {

namespace {
// A run of 10000 steps is close to three minutes: enough for every hole without regrowing.
constexpr size_t InitialSampleCapacity = 10000;
}  // namespace

BallLevelRecord::BallLevelRecord() { positions.reserve(InitialSampleCapacity); }

void BallLevelRecord::SetMetaData(GameMode mode, std::string id, int positionIndex) {
  gameMode = static_cast<int>(mode);
  playerId = std::move(id);
  startPositionIndex = positionIndex;
}

void BallLevelRecord::SetLevelName(std::string name) { levelName = std::move(name); }

void BallLevelRecord::Add(const engine::Vector3& pos) { positions.push_back(pos); }

void BallLevelRecord::SetLevelFinished(int turns) {
  levelTurnsCount = turns;
  levelFinishTime = static_cast<float>(positions.size()) * FrameTime;
}

engine::Vector3 BallLevelRecord::GetPosition(float time) const {
  // An empty record has no position to give; the replay player refuses such records.
  if (positions.empty()) throw std::logic_error("BallLevelRecord '" + levelName + "' has no samples");
  const int n = static_cast<int>(positions.size());
  float steps = std::floor(time / FrameTime);
  int i = steps <= 0 ? 0 : steps >= static_cast<float>(n) ? n : static_cast<int>(steps);
  if (i < n - 1) {
    // The fraction is taken from the same step index, so rounding cannot put it a sample ahead.
    float f = engine::Mathf::Clamp01((time - static_cast<float>(i) * FrameTime) / FrameTime);
    return engine::Lerp(positions[i], positions[i + 1], f);
  }
  return positions.back();
}

}  // namespace golf
