/*
 * Collects body positions into the current record until the hole finishes, then keeps that record
 * as the last one and opens an empty one. The new record has no level name until SetLevelName is
 * called again.
 */
#include "match/ball_record_writer.h"

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"

namespace golf {

void BallRecordWriter::Init(engine::Rigidbody* rigidbody) {
  rb = rigidbody;
  currentLevelRecord = std::make_shared<BallLevelRecord>();
}

void BallRecordWriter::SetLevelName(const std::string& levelName) { currentLevelRecord->SetLevelName(levelName); }

void BallRecordWriter::FixedUpdate() {
  if (rb) currentLevelRecord->Add(rb->position());
}

void BallRecordWriter::OnLevelFinished(int turns, GameMode gameMode, const std::string& playerId, int positionIndex) {
  if (!enabled()) return;
  // The finish time comes from the sample count, 600 samples giving 10 seconds, so this must
  // precede the swap.
  currentLevelRecord->SetLevelFinished(turns);
  currentLevelRecord->SetMetaData(gameMode, playerId, positionIndex);
  previousLevelRecord = std::move(currentLevelRecord);
  currentLevelRecord = std::make_shared<BallLevelRecord>();
}

}  // namespace golf
