#pragma once
// One participant of a hole. The player's Player drives and records its physical ball; an
// opponent's switches that ball off and moves it along a recorded run. Either way it counts
// strokes and hole time, remembers where the last shot started, and turns ball events into
// particles and sounds.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/disposable.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "common/game_mode.h"
#include "match/ball_level_record.h"

namespace engine {
class ParticleSystem;
}

namespace golf {

class BallGraphics;
class BallPhysics;
class BallRecordPlayer;
class BallRecordWriter;
class PlayerLabel;

class Player : public engine::Behaviour {
 public:
  static constexpr float FrameTime = BallLevelRecord::FrameTime;

  // The match controller and the camera rig plug in here, as they outlive single participants:
  // each sets its hook while it exists and clears it when it goes.
  static inline std::function<void()> UpdatePlayerData;
  static inline std::function<engine::Coroutine()> ResetCameraRoutine;

  // Authored.
  engine::ObjectPtr<golf::BallPhysics> BallPhysics;
  engine::ObjectPtr<golf::BallGraphics> BallGraphics;
  engine::ObjectPtr<PlayerLabel> playerLabel;
  engine::ObjectPtr<BallRecordWriter> recordWriter;
  engine::ObjectPtr<BallRecordPlayer> recordPlayer;
  engine::ObjectPtr<engine::ParticleSystem> bounceParticles;
  engine::ObjectPtr<engine::ParticleSystem> finishParticles;

  engine::Event<engine::Vector3> BallPositionHardChanged;
  engine::Event<engine::Vector3> BallRespawned;
  engine::Event<> HoleReached;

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

  const std::string& PlayerName() const { return playerName; }
  void SetPlayerName(std::string name) { playerName = std::move(name); }
  int Turns() const { return turns; }
  // A Classic hole that ran out of time scores a failure count instead of the strokes played.
  void SetTurns(int value) { turns = value; }
  int LevelTurns() const { return levelTurns; }
  bool IsHoleReached() const { return isHoleReached; }
  float Time() const { return time; }
  void InitYourTime() { time = 0; }
  int StartPositionIndex() const { return startPositionIndex; }
  void SetStartPositionIndex(int index) { startPositionIndex = index; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

 private:
  void PlayBounce(const engine::Vector3& pos, const engine::Vector3& normal);
  void SetLabelVisible(bool visible);

  int startPositionIndex = 0;
  engine::Vector3 lastTurnPos{0};
  bool isHoleReached = false;
  std::string playerName;
  int turns = 0;
  int levelTurns = 0;
  float time = 0;
  engine::CompositeDisposable subscriptions;
};

}  // namespace golf
