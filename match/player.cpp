/*
 * Runs one participant in either of two modes. StartRecording switches on the physical ball and
 * the recorder, while StartPlayingLevelRecord switches that ball off and lets the replay drive its
 * transform. Ball and replay events feed the stroke counts, the last shot position and the hole
 * flag, and the view is told of changes through events.
 */
#include "match/player.h"

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "match/ball_physics.h"
#include "match/ball_record_player.h"
#include "match/ball_record_writer.h"

namespace golf {

using engine::Vector3;

void Player::Awake() {
  // Exactly one of the two is switched on later: the recorder for the player, the replay for
  // an opponent.
  if (recordWriter) recordWriter->SetEnabled(false);
  if (recordPlayer) recordPlayer->SetEnabled(false);
  SetLabelVisible(false);
}

// Paired with OnDisable, which clears the subscriptions, so switching the object off and on does
// not count a stroke twice.
void Player::OnEnable() {
  if (recordPlayer) {
    subscriptions.Add(recordPlayer->VisibilityChanged.Subscribe([this](bool visible) { SetIsVisible(visible); }));
    subscriptions.Add(recordPlayer->ClearTrail.Subscribe([this] { EffectsReset(); }));
    // The match refreshes its standings through HoleReached; the view plays the cup sound.
    subscriptions.Add(recordPlayer->HoleReached.Subscribe([this] {
      isHoleReached = true;
      HoleReached();
    }));
  }
  if (BallPhysics) {
    subscriptions.Add(BallPhysics->BallStopped.Subscribe([this](Vector3 pos) { lastTurnPos = pos; }));
    subscriptions.Add(BallPhysics->BallHitted.Subscribe([this](Vector3, Vector3) {
      // Two counters because OnLevelFinished clears levelTurns, while turns stays readable for the
      // standings until the next StartRecording.
      turns += 1;
      levelTurns += 1;
    }));
  }
}

void Player::OnDisable() { subscriptions.Clear(); }

void Player::FixedUpdate() {
  if (!isHoleReached) time += FrameTime;
}

bool Player::IsVisible() const { return ballGraphics && ballGraphics->activeSelf(); }

void Player::SetIsVisible(bool visible) {
  if (ballGraphics) ballGraphics->SetActive(visible);
  // Only opponents carry a name; the player's label stays hidden.
  if (recordPlayer && recordPlayer->enabled()) SetLabelVisible(visible);
}

void Player::SetLabelVisible(bool visible) {
  if (playerLabel) playerLabel->SetActive(visible);
}

void Player::StartRecording() {
  if (BallPhysics) BallPhysics->gameObject().SetActive(true);
  if (recordWriter) {
    // Init comes before enabling, so the recorder never runs without its body.
    recordWriter->Init(BallPhysics ? BallPhysics->Rigidbody() : nullptr);
    recordWriter->SetEnabled(true);
  }
  SetLabelVisible(false);
  turns = 0;
  levelTurns = 0;
}

void Player::StartPlayingLevelRecord(std::shared_ptr<BallLevelRecord> record, float recordTimeShift,
                                     bool invisibleNegativeTime) {
  if (BallPhysics) BallPhysics->gameObject().SetActive(false);
  if (recordPlayer) {
    recordPlayer->Init(BallPhysics ? &BallPhysics->transform() : nullptr, std::move(record), recordTimeShift,
                       invisibleNegativeTime);
    recordPlayer->SetEnabled(true);
  }
  // Copies the name as it is now, so SetPlayerName must be called before the replay starts.
  labelText = playerName;
}

void Player::SetLevelName(const std::string& levelName) {
  if (recordWriter) recordWriter->SetLevelName(levelName);
}

void Player::OnLevelFinished(int currentLevelIndex, GameMode gameMode, bool holeReached,
                             const engine::Component* finishTrigger) {
  if (recordWriter) {
    // levelTurns is read here before it is zeroed below. Start position 2 gives the name
    // "Guest_2".
    recordWriter->OnLevelFinished(levelTurns, gameMode, "Guest_" + std::to_string(startPositionIndex),
                                  startPositionIndex);
  }
  if (recordPlayer) recordPlayer->OnLevelFinished(currentLevelIndex);
  levelTurns = 0;
  if (recordWriter && recordWriter->enabled() && holeReached && finishTrigger) {
    FinishedInCup(finishTrigger->transform().position());
  }
}

// Whichever of recorder and replay is enabled decides the source; the result is null when neither
// part exists.
std::shared_ptr<BallLevelRecord> Player::GetLevelRecord() const {
  if (recordWriter && recordWriter->enabled()) return recordWriter->GetLastLevelRecord();
  return recordPlayer ? recordPlayer->GetLevelRecord() : nullptr;
}

void Player::Respawn() {
  // Raised before the move, while the ball is still where it went out.
  BallRespawned(lastTurnPos);
  SetPosition(lastTurnPos);
  isHoleReached = false;
}

// pos is a copy, so Respawn can pass lastTurnPos even though it is overwritten here. The new value
// is read back from the body after placement. EffectsReset follows the move because the visible
// ball jumps to the physical one.
void Player::SetPosition(Vector3 pos) {
  if (BallPhysics) {
    BallPhysics->SetPosition(pos, true);
    if (BallPhysics->Rigidbody()) lastTurnPos = BallPhysics->Rigidbody()->position();
  }
  EffectsReset();
  BallPositionHardChanged(pos);
}

void Player::SetSkinProfile(Profile* profile) {
  skinProfile = profile;
  SkinProfileChanged(profile);
}


}  // namespace golf
