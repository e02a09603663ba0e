/*
 * Plays a recorded run by turning the clock into a record time on each frame and placing the ball
 * at the interpolated position. Init must supply the ball and the record first; without either,
 * Update does nothing. Visibility and the finish are derived from the same record time and
 * reported as events.
 */
#include "match/ball_record_player.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace golf {

void BallRecordPlayer::Init(engine::Transform* ballTransform, std::shared_ptr<BallLevelRecord> record,
                            float recordTimeShift, bool invisibleNegativeTime) {
  ball = ballTransform;
  if (record && !record->HasSamples()) {
    engine::Debug::LogWarning("Replay record of '" + record->levelName + "' has no samples; not played");
    record = nullptr;
  }
  ballLevelRecord = std::move(record);
  // A negative shift delays the run: with -2, the record time starts at -2 and the ball waits at
  // its first sample for two seconds.
  startTime = engine::Time::timeAsDouble() - recordTimeShift;
  levelIndex = 0;
  isNegativeTimeInvisible = invisibleNegativeTime;
  // Update reports changes only, so listeners get the starting state here.
  VisibilityChanged(isVisible);
}

void BallRecordPlayer::OnLevelFinished(int currentLevelIndex) {
  if (enabled()) levelIndex = currentLevelIndex;
}

void BallRecordPlayer::Update() {
  if (!ballLevelRecord || !ball) return;
  const float now = engine::Time::time();
  // Differences of the double clock keep sample precision late in a long match.
  const float t = static_cast<float>(engine::Time::timeAsDouble() - startTime);
  engine::Vector3 previous = ball->position();
  ball->SetPosition(ballLevelRecord->GetPosition(t));
  // A jump in the recording must not draw a streak.
  if (engine::SqrMagnitude(ball->position() - previous) >= ClearTrailDelta * ClearTrailDelta) ClearTrail();
  const float finish = ballLevelRecord->LevelFinishTime();
  bool visible = t <= finish && (t > 0 || !isNegativeTimeInvisible);
  if (visible != isVisible) {
    visibilityChangedTime = now;
    isVisible = visible;
    VisibilityChanged(visible);
  }
  if (t > finish && !isHoleReached) {
    isHoleReached = true;
    HoleReached();
  }
}

}  // namespace golf
