#pragma once
// Records the player's ball: one sample of the body's position per physics step.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "match/ball_level_record.h"

namespace engine {
class Rigidbody;
}

namespace golf {

class BallRecordWriter : public engine::Behaviour {
 public:
  void Init(engine::Rigidbody* rigidbody);
  void SetLevelName(const std::string& levelName);
  // Closes the current record and starts a fresh one; only while enabled.
  void OnLevelFinished(int turns, GameMode gameMode, const std::string& playerId, int positionIndex);
  std::shared_ptr<BallLevelRecord> GetLastLevelRecord() const { return previousLevelRecord; }
  const BallLevelRecord* CurrentLevelRecord() const { return currentLevelRecord.get(); }

  void FixedUpdate() override;

 private:
  std::shared_ptr<BallLevelRecord> previousLevelRecord;
  std::shared_ptr<BallLevelRecord> currentLevelRecord = std::make_shared<BallLevelRecord>();
  engine::ObjectPtr<engine::Rigidbody> rb;
};

}  // namespace golf
