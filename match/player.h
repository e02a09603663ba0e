#pragma once
// One participant of a hole. The player's Player drives and records its physical ball; an
// opponent's switches that ball off and moves it along a recorded run. Either way it counts
// strokes and hole time and remembers where the last shot started. How the ball looks and
// sounds is the view's: it listens to the events below and to the ball's own.
#include <memory>
#include <string>

#include "common/game_mode.h"
#include "engine/core/component.h"
#include "engine/core/disposable.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "match/ball_level_record.h"

namespace golf {

class BallPhysics;
class BallRecordPlayer;
class BallRecordWriter;
class Profile;

class Player : public engine::Behaviour {
 public:
  static constexpr float FrameTime = BallLevelRecord::FrameTime;

  // Authored.
  engine::ObjectPtr<golf::BallPhysics> BallPhysics;
  // The visible ball's object: shown and hidden with the participant.
  engine::ObjectPtr<engine::GameObject> ballGraphics;
  // The floating name label's object: shown with an opponent's ball.
  engine::ObjectPtr<engine::GameObject> playerLabel;
  engine::ObjectPtr<BallRecordWriter> recordWriter;
  engine::ObjectPtr<BallRecordPlayer> recordPlayer;

  engine::Event<engine::Vector3> BallPositionHardChanged;  // placed, not moved by physics
  engine::Event<engine::Vector3> BallRespawned;            // put back after going out of bounds
  engine::Event<> HoleReached;                             // an opponent's replay holed out
  // For the view: the visible ball must jump to the physical one and drop its trail.
  engine::Event<> EffectsReset;
  // For the view: dress the ball in a random skin and trail colour.
  engine::Event<> SkinRandomized;
  // For the view: follow this profile's ball skin (null: stop following).
  engine::Event<Profile*> SkinProfileChanged;
  // The recording participant's ball dropped into the cup at this finish volume position.
  engine::Event<engine::Vector3> FinishedInCup;

  bool IsVisible() const;
  void SetIsVisible(bool visible);

  void StartRecording();
  void StartPlayingLevelRecord(std::shared_ptr<BallLevelRecord> record, float recordTimeShift,
                               bool invisibleNegativeTime);
  void SetLevelName(const std::string& levelName);
  // finishTrigger: the cup volume the ball entered; null when the hole was ended by force.
  void OnLevelFinished(int currentLevelIndex, GameMode gameMode, bool isHoleReached,
                       const engine::Component* finishTrigger);
  std::shared_ptr<BallLevelRecord> GetLevelRecord() const;
  void Respawn();
  void SetPosition(engine::Vector3 pos);

  void RandomizeSkinAndTrail() { SkinRandomized(); }
  // The match gives the player's own participant the profile whose ball it shows.
  void SetSkinProfile(Profile* profile);
  Profile* SkinProfile() const { return skinProfile; }

  const std::string& PlayerName() const { return playerName; }
  void SetPlayerName(std::string name) { playerName = std::move(name); }
  // The text the name label shows; set when the replay starts.
  const std::string& LabelText() const { return labelText; }
  int Turns() const { return turns; }
  // A Classic hole that ran out of time scores a failure count instead of the strokes played.
  void SetTurns(int value) { turns = value; }
  int LevelTurns() const { return levelTurns; }
  bool IsHoleReached() const { return isHoleReached; }
  float Time() const { return time; }
  void InitYourTime() { time = 0; }
  int StartPositionIndex() const { return startPositionIndex; }
  void SetStartPositionIndex(int index) { startPositionIndex = index; }
  engine::Vector3 LastTurnPos() const { return lastTurnPos; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

 private:
  void SetLabelVisible(bool visible);

  int startPositionIndex = 0;
  engine::Vector3 lastTurnPos{0};
  bool isHoleReached = false;
  std::string playerName;
  std::string labelText;
  int turns = 0;
  int levelTurns = 0;
  float time = 0;
  Profile* skinProfile = nullptr;
  engine::CompositeDisposable subscriptions;
};

}  // namespace golf
