#pragma once
// Runs one match: builds a course of three holes for a setting, loads the setting's scene behind
// a fade, places the player and the replay opponents, runs the start sequence, counts the Classic
// time limit, reacts when the player's ball drops or the time runs out, switches holes and, at
// the end, computes the place, reports the finish to the game service and hands the results to
// the view.
//
// The match is a state table (one entry per GameState: on entering, on each frame, on leaving);
// every transition goes through SetState. The controller emits, the view listens: the HUD,
// cameras, standings table, sounds and results screen subscribe to the events below.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/game_mode.h"
#include "common/game_state.h"
#include "common/setting_type.h"
#include "common/singleton_component.h"
#include "engine/core/coroutine.h"
#include "engine/core/disposable.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/prefab.h"
#include "match/camera_type.h"
#include "match/match_participants.h"
#include "match/setting_levels.h"
#include "match/standings.h"

namespace engine {
class AsyncOperation;
}

namespace golf {

class Course;
class IMatchAnalytics;
class IMatchService;
class IScreenFader;
class Level;
class Player;
class Profile;

// What the owner of the controller gives it; set before the controller's object is activated.
// Every part is optional: a missing fader cuts instead of fading, a missing service or analytics
// sends nothing, a missing profile leaves names and skins alone.
struct MatchDependencies {
  IScreenFader* fader = nullptr;
  IMatchAnalytics* analytics = nullptr;
  IMatchService* service = nullptr;
  Profile* profile = nullptr;
  // Translates a localization term ("General/You"); without one the term's last part is used.
  std::function<std::string(const std::string& term)> translate;
};

// How the player's hole ended, for the HUD's label.
struct PlayerHoleResult {
  GameMode mode = GameMode::Classic;
  int strokes = 0;       // the player's strokes of the hole (the failure count when timed out)
  bool timeIsUp = false;  // Classic: the time ran out before the ball dropped
};

class GameController : public SingletonComponent<GameController> {
 public:
  static constexpr float FinishLevelWaitTime = 2;    // pause after a hole before switching
  static constexpr float StartCameraWaitTime = 1;    // hold on the finish camera
  static constexpr float StartCameraSwitchTime = 2;  // blend to the ball camera
  static constexpr int CourseLevelsCount = 3;
  static constexpr float FadeTime = 0.4f;          // every scene and hole fade
  static constexpr float FadeHoldTime = 0.4f;      // wait after a fade covered the screen
  static constexpr float SceneReadyProgress = 0.9f;
  static constexpr float FinishCameraBlendTime = 2;
  static constexpr int TargetFrameRate = 60;
  static constexpr int CountdownSeconds = 3;       // "Countdown" plays at 3, 2 and 1
  static constexpr float AntsHintDelay = 0.1f, AntsHintTime = 0.3f;
  static constexpr const char* YouTerm = "General/You";
  static constexpr const char* MainMenuSceneName = "MainMenu";

  // Authored.
  float SlowmoSrength = 10;  // divisor of the time scale in slow motion
  engine::PrefabRef playerTemplate;
  std::vector<SettingLevels> settingLevelsList;
  std::shared_ptr<RecordsDictionary> recordsDictionary;
  std::vector<MatchParticipants::Avatar> playerAvatarList;

  // Set before activation.
  void SetDependencies(MatchDependencies dependencies);

  // --- Events for the view -------------------------------------------------------------------
  // Every real change of State, after the field changed: (new, previous).
  engine::Event<GameState, GameState> StateChanged;
  // All participants of a hole are placed; carries the player's start position.
  engine::Event<engine::Vector3> PlayerAndEnemyInited;
  // A hole is about to be played: the stage label with its number (1-based).
  engine::Event<int> StageStarted;
  // Shots are possible: the "Go" label.
  engine::Event<> GoShown;
  // The next hole became current (not raised for the first hole): its index.
  engine::Event<int> LevelSwitched;
  // The player's hole ended: the hole label, the great label or the time-is-up animation.
  engine::Event<const PlayerHoleResult&> PlayerHoleFinished;
  // Classic: the time ran out before the player's ball dropped.
  engine::Event<> TimeIsUp;
  // Classic countdown: the whole seconds left, every frame the clock runs (the HUD shows 10..0).
  engine::Event<int> TimerUpdated;
  engine::Event<> TimerHidden;
  engine::Event<bool> WaitingOpponentsShown;
  // The aiming hint ring around the ball.
  engine::Event<float, float, bool> AntsHintShown;  // delay, time, reset scale
  engine::Event<> AntsHintHidden;
  // Cameras: aim at this hole's rig, switch with a blend of `time` seconds, forget their state.
  engine::Event<Level&> CameraTargetsChanged;
  engine::Event<CameraType, float> CameraSwitchRequested;
  engine::Event<> CameraResetRequested;
  // The in-match standings: the rows in the mode's in-match order and the player's place.
  engine::Event<GameMode, const PlayerRows&, int> StandingsChanged;
  engine::Event<> StandingsGridHidden;  // the grid only (the place stays)
  engine::Event<> StandingsHidden;      // the whole table
  // The results, behind the cover: show the results view with the reward.
  engine::Event<SettingType, GameMode, int, int> ResultsShown;  // setting, mode, coins, cups
  // Named sounds of the match: "Start", "Go", "Countdown", "Countdown_Zero", "Hole", "Out".
  engine::Event<const std::string&> SoundCue;

  // --- Operations ------------------------------------------------------------------------------
  bool StartCourse(SettingType setting, GameMode mode);
  void StartCourse(std::shared_ptr<Course> courseInstance, GameMode mode);
  void LoadSceneWithFadeOnActivation(const std::string& sceneName, std::function<void()> onCompleted,
                                     std::function<void()> onFadeIn);
  void SetEnemyNames(std::vector<std::string> nameList) { participants.SetEnemyNames(std::move(nameList)); }
  void OnExitClicked();
  void Respawn();
  void UpdatePlayerData();
  void EnableSlowmo(bool enabled);
  // The localization changed: the player's name becomes the new translation of "General/You".
  void OnModifyLocalization();
  void EditorSaveLevelRecord();
  void CheckHolesAndFinish();
  void ShowResultTableInGame();

  GameState State() const { return state; }
  Player* You() const { return participants.You(); }
  const std::shared_ptr<PlayerData>& YouData() const { return participants.YouData(); }
  const PlayerRows& PlayerList() const { return participants.PlayerList(); }
  const std::vector<engine::ObjectPtr<Player>>& EnemyPlayers() const { return participants.EnemyPlayers(); }
  int PlayerPlace() const { return playerPlace; }
  void SetPlayerPlace(int place) { playerPlace = place; }
  const std::vector<std::string>& EnemyNames() const { return participants.EnemyNames(); }
  IScreenFader* SplashScreenController() const { return deps.fader; }
  GameMode CurrentMode() const { return currentMode; }
  void SetCurrentMode(GameMode mode) { currentMode = mode; }
  const std::shared_ptr<Course>& CurrentCourse() const { return course; }
  float TimeLeft() const { return timeLeft; }
  bool SlowmoEnabled() const { return slowmoEnabled; }
  bool IsDraggingEnabled() const { return state == GameState::InProgress; }
  const std::shared_ptr<BallLevelRecord>& LastLevelRecord() const { return participants.LastLevelRecord(); }
  bool AllowSceneActivation = true;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  // One row of the state table.
  struct StateEntry {
    void (GameController::*enter)();
    void (GameController::*step)();
    void (GameController::*leave)();
  };
  // One row per GameState, in the enumeration's order.
  static constexpr size_t StateCount = std::size(EnumTraits<GameState>::entries);
  static const std::array<StateEntry, StateCount> States;
  const StateEntry& EntryOf(GameState s) const;

  // The one way to change the state.
  void SetState(GameState newState);

  // State actions (see the table in the .cpp).
  void Nothing() {}
  void EnterLevelStarted();
  void EnterWaitingForStart();
  void EnterStart();
  void EnterInProgress();
  void LeaveInProgress();
  void EnterLevelFinished();
  void EnterWaitingForLevelSwitch();
  void StepInProgress();
  void StepHoleOver();

  bool StepClassicClock();
  engine::Coroutine ActivateSceneBehindFade(std::shared_ptr<engine::AsyncOperation> operation,
                                            std::function<void()> onFadeIn);
  engine::Coroutine SwitchCamFromFinishToBall();
  engine::Coroutine SwitchOrFinish(std::function<void()> onCompleteStartSound);
  engine::Coroutine ShowFinishUI();
  engine::Coroutine WinLoseShow(int coinsReward, int cupsReward);
  void StartMatchRoutine(engine::Coroutine routine);
  void StopMatchRoutines();

  void AfterEnvironmentLoaded();
  void OnLevelFinished();
  void OnSettingFinished();
  void OnLevelStarted();
  void TellPlayerHoleEnded();
  void PointCamerasAtLevel();
  void ReportLevelFinished();
  void PlayStart();
  void PlayHoleSound();
  void FadeIn();
  void FadeOut();
  std::string Translate(const std::string& term) const;
  std::string SettingName() const;

  MatchDependencies deps;
  MatchParticipants participants;
  std::shared_ptr<Course> course;
  GameState state = GameState::None;
  GameMode currentMode = GameMode::Classic;
  bool slowmoEnabled = false;
  float timeLeft = 0;
  int currentTimeLeft = 0;
  int newTimeLeft = 0;
  int playerPlace = 1;
  std::vector<engine::CoroutineHandle> matchRoutines;
  engine::CompositeDisposable courseSubscriptions;
  engine::CompositeDisposable lifeSubscriptions;
};

}  // namespace golf
