#pragma once
// Moves an opponent's ball along a recorded run on the match clock, hides it before its start
// (when asked) and after its finish, and reports once when it has holed out.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "match/ball_level_record.h"

namespace engine {
class Transform;
}

namespace golf {

class BallRecordPlayer : public engine::Behaviour {
 public:
  // A jump of at least this distance between frames clears the trail.
  float ClearTrailDelta = 1;

  engine::Event<bool> VisibilityChanged;
  engine::Event<> ClearTrail;
  engine::Event<> HoleReached;

  // A record without samples is refused (logged) and nothing is played.
  void Init(engine::Transform* ballTransform, std::shared_ptr<BallLevelRecord> record, float recordTimeShift,
            bool invisibleNegativeTime);
  std::shared_ptr<BallLevelRecord> GetLevelRecord() const { return ballLevelRecord; }
  void OnLevelFinished(int currentLevelIndex);
  int LevelIndex() const { return levelIndex; }
  bool IsVisible() const { return isVisible; }
  bool IsHoleReached() const { return isHoleReached; }
  float VisibilityChangedTime() const { return visibilityChangedTime; }

  void Update() override;

 private:
  std::shared_ptr<BallLevelRecord> ballLevelRecord;
  engine::ObjectPtr<engine::Transform> ball;
  double startTime = 0;
  int levelIndex = 0;
  bool isVisible = false;
  float visibilityChangedTime = 0;
  bool isHoleReached = false;
  bool isNegativeTimeInvisible = false;
};

}  // namespace golf
