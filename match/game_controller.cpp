/*
 * Drives a match with a table of states and a set of coroutines: Update runs the current state's
 * step, course events report what the ball did, and coroutines supply the timed parts between.
 * StartCourse loads the scene, AfterEnvironmentLoaded sets up the first hole, and
 * SwitchCamFromFinishToBall brings the match to InProgress. When a hole ends, SwitchOrFinish leads
 * either to the next hole, through the course's LevelStarted event, or to ShowFinishUI. These
 * paths share the course, the participants and the clock in timeLeft. Dependencies must be set
 * before Awake, which already uses the profile.
 */
#include "match/game_controller.h"

#include <algorithm>
#include <cmath>

#include "common/common_utils.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/wait.h"
#include "engine/input/input.h"
#include "match/course.h"
#include "match/level.h"
#include "match/match_analytics.h"
#include "match/match_service.h"
#include "match/player.h"
#include "match/records_dictionary.h"
#include "match/screen_fader.h"
#include "match/trigger_enter_event.h"
#include "model/profile.h"

namespace golf {

using engine::Coroutine;
using engine::WaitForSeconds;

// The match states, in GameState order. Each row: on entering, on every frame, on leaving.
const std::array<GameController::StateEntry, GameController::StateCount> GameController::States = {{
    // None: no match is running (before the first, after the results, after leaving).
    {&GameController::Nothing, &GameController::Nothing, &GameController::Nothing},
    // LevelStarted: a hole's participants are placed; the stage label shows its number.
    {&GameController::EnterLevelStarted, &GameController::Nothing, &GameController::Nothing},
    // WaitingForStart: the start sequence runs (cut to the cup, hold, blend to the ball).
    {&GameController::EnterWaitingForStart, &GameController::Nothing, &GameController::Nothing},
    // Start: the blend to the ball camera completed; "Go". Passed through at once.
    {&GameController::EnterStart, &GameController::Nothing, &GameController::Nothing},
    // InProgress: the player may shoot; recorded, timed, and in Classic against the clock.
    {&GameController::EnterInProgress, &GameController::StepInProgress, &GameController::LeaveInProgress},
    // LevelFinished: the player's hole is over; Classic waits for the replays or the clock.
    {&GameController::EnterLevelFinished, &GameController::StepHoleOver, &GameController::Nothing},
    // WaitingForLevelSwitch: the pause before the next hole or the results.
    {&GameController::EnterWaitingForLevelSwitch, &GameController::Nothing, &GameController::Nothing},
    // SettingFinished: the player's last hole is over; Classic waits as in LevelFinished, or
    // until every row has holed out.
    {&GameController::Nothing, &GameController::StepHoleOver, &GameController::Nothing},
    // Leaved: the player left from the pause menu. Passed through at once to None.
    {&GameController::Nothing, &GameController::Nothing, &GameController::Nothing},
}};

// The enum value is the row index, so the table and GameState must keep the same order; at()
// throws on a value past the table.
const GameController::StateEntry& GameController::EntryOf(GameState s) const {
  return States.at(static_cast<size_t>(s));
}

// Setting the current state again does nothing, so no action or event repeats. The field changes
// before the leave action runs, so both actions already see the new state.
void GameController::SetState(GameState newState) {
  if (newState == state) return;
  const GameState previous = state;
  state = newState;
  (this->*EntryOf(previous).leave)();
  (this->*EntryOf(newState).enter)();
  // Raised last, so listeners find the effects of the enter action in place.
  StateChanged(newState, previous);
}

void GameController::SetDependencies(MatchDependencies dependencies) { deps = std::move(dependencies); }

// --- Start-up ---------------------------------------------------------------------------------

void GameController::Awake() {
  SingletonComponent<GameController>::Awake();
  engine::Engine::Current().targetFrameRate = TargetFrameRate;
  engine::DontDestroyOnLoad(&gameObject());
  // Without a template there is no player object; AfterEnvironmentLoaded then logs an error and no
  // match starts.
  if (engine::GameObject* root = playerTemplate ? engine::Instantiate(playerTemplate, &transform()) : nullptr) {
    Player* you = root->GetComponent<Player>();
    participants.SetYou(you);
    // The player stays inactive in the menus.
    root->SetActive(false);
    if (you) {
      lifeSubscriptions.Add(you->BallPositionHardChanged.Subscribe([this](engine::Vector3) { CameraResetRequested(); }));
      you->SetSkinProfile(deps.profile);
    }
  }
  // Must follow SetYou, since it writes the translated name to the player as well as to the
  // profile.
  OnModifyLocalization();
  participants.SetOpponentParent(&transform());
  // The name is looked up on each call, so a later rename is picked up. The profile's name wins,
  // then the player's, then an empty string.
  participants.playerRowName = [this] {
    if (deps.profile) return deps.profile->Name;
    return You() ? You()->PlayerName() : std::string();
  };
  participants.opponentHoleReached = [this] { UpdatePlayerData(); };
}

void GameController::OnDestroy() {
  lifeSubscriptions.Dispose();
  courseSubscriptions.Dispose();
  SingletonComponent<GameController>::OnDestroy();
}

void GameController::OnModifyLocalization() {
  const std::string name = Translate(YouTerm);
  if (Player* you = You()) you->SetPlayerName(name);
  if (deps.profile) deps.profile->Name = name;
}

// Without a translator the text after the last slash is used: in "General/You" the slash is at 7,
// so substr(8) gives "You". A term without a slash comes back whole.
std::string GameController::Translate(const std::string& term) const {
  if (deps.translate) return deps.translate(term);
  const size_t slash = term.rfind('/');
  return slash == std::string::npos ? term : term.substr(slash + 1);
}

// --- Starting a course ------------------------------------------------------------------------

bool GameController::StartCourse(SettingType setting, GameMode mode) {
  auto entry = std::find_if(settingLevelsList.begin(), settingLevelsList.end(),
                            [setting](const SettingLevels& s) { return s.SettingType == setting; });
  // Stands in for the level list when the setting has no entry, so GenerateCourse still gets a
  // valid reference.
  const std::vector<engine::PrefabRef> none;
  StartCourse(Course::GenerateCourse(setting, entry == settingLevelsList.end() ? none : entry->Levels,
                                     CourseLevelsCount),
              mode);
  return true;
}

// The course must not be null. It is stored before loading because SettingName, which names the
// scene to load, reads it.
void GameController::StartCourse(std::shared_ptr<Course> courseInstance, GameMode mode) {
  course = std::move(courseInstance);
  currentMode = mode;
  course->SetGameMode(mode);
  LoadSceneWithFadeOnActivation(SettingName(), [this] { AfterEnvironmentLoaded(); }, nullptr);
}

void GameController::LoadSceneWithFadeOnActivation(const std::string& sceneName, std::function<void()> onCompleted,
                                                   std::function<void()> onFadeIn) {
  auto operation = engine::SceneManager::LoadSceneAsync(sceneName);
  if (!operation) return;
  // Holds the loaded scene back until ActivateSceneBehindFade has covered the screen; otherwise
  // the change of scene would be visible.
  operation->allowSceneActivation = false;
  operation->completed.Subscribe([this, onCompleted = std::move(onCompleted)](engine::AsyncOperation&) {
    FadeOut();
    if (onCompleted) onCompleted();
  });
  // Started outside StartMatchRoutine, so StopMatchRoutines does not cancel a scene load.
  StartCoroutine(ActivateSceneBehindFade(operation, std::move(onFadeIn)));
}

Coroutine GameController::ActivateSceneBehindFade(std::shared_ptr<engine::AsyncOperation> operation,
                                                  std::function<void()> onFadeIn) {
  // Only plain captures and no other temporaries inside a co_await expression: this compiler
  // may destroy them twice.
  engine::AsyncOperation* op = operation.get();
  // The raw pointer stays valid because the coroutine's own operation parameter keeps the object
  // alive. Activation waits for both 0.9 progress and the public AllowSceneActivation switch,
  // which lets other code delay the change.
  co_await engine::WaitUntil([this, op] { return op->progress() >= SceneReadyProgress && AllowSceneActivation; });
  if (deps.fader) deps.fader->SetColorScreen(engine::Color(0, 0, 0, 1));
  FadeIn();
  // The hold equals the fade time, 0.4 s each, so the cover is complete when onFadeIn runs and the
  // scene changes.
  co_await WaitForSeconds(FadeHoldTime);
  if (onFadeIn) onFadeIn();
  operation->allowSceneActivation = true;
}

void GameController::AfterEnvironmentLoaded() {
  TimerHidden();
  Player* you = You();
  if (!course || !you) {
    engine::Debug::LogError("A course needs the player's template before it can start");
    return;
  }
  // Drops the handlers of the previous course, so that its events no longer reach this match; the
  // same container then takes the new ones.
  courseSubscriptions.Clear();
  // The course follows the visible ball when the player has one, else the player's own transform.
  course->Init(you->ballGraphics ? you->ballGraphics->transform() : you->transform());
  if (course->LevelCount() == 0) {
    engine::Debug::LogError("The course of " + SettingName() + " has no holes");
    return;
  }
  courseSubscriptions.Add(course->LevelFinished.Subscribe([this] { OnLevelFinished(); }));
  courseSubscriptions.Add(course->LevelStarted.Subscribe([this] { OnLevelStarted(); }));
  courseSubscriptions.Add(course->CourseFinished.Subscribe([this] { OnSettingFinished(); }));
  courseSubscriptions.Add(course->BallOutOfBounds.Subscribe([this] {
    SoundCue("Out");
    Respawn();
  }));
  // The participants need the template, records and avatars before SetCourse and the Init calls
  // build rows and opponents from them.
  participants.playerTemplate = playerTemplate;
  participants.recordsDictionary = recordsDictionary;
  participants.playerAvatarList = playerAvatarList;
  matchRoutines.clear();
  participants.ClearPlayerList();
  participants.SetCourse(course, currentMode);
  participants.InitYouPlayer();
  PlayerAndEnemyInited(participants.InitEnemiesAndPlayer());
  // The first hole is set up here directly, without LevelSwitched; OnLevelStarted repeats these
  // steps for later holes.
  SetState(GameState::LevelStarted);
  timeLeft = course->CurrentLevel().LevelTime();
  // The cameras need this hole's targets before the start sequence cuts to them.
  PointCamerasAtLevel();
  PlayStart();
  StartMatchRoutine(SwitchCamFromFinishToBall());
  // Not awaited: a failed start does not stop the match; its dialogs are the service client's.
  if (deps.service) deps.service->MatchStart(currentMode, SettingName()).Forget();
  if (deps.analytics) deps.analytics->MatchStarted(currentMode, course->GetSettingType());
}

// With a 1 s hold and a 2 s blend, play begins 3 s of game time after the sequence starts. Slow
// motion at strength 10 stretches that to 30 real seconds.
Coroutine GameController::SwitchCamFromFinishToBall() {
  SetState(GameState::WaitingForStart);
  // Switching to the current camera does nothing, so cut to the ball first, then to the cup.
  CameraSwitchRequested(CameraType::BallCamera, 0);
  CameraSwitchRequested(CameraType::FinishCamera, 0);
  co_await WaitForSeconds(StartCameraWaitTime);
  CameraSwitchRequested(CameraType::BallCamera, StartCameraSwitchTime);
  // The blend runs on the same scaled clock, so it has completed when this wait ends.
  co_await WaitForSeconds(StartCameraSwitchTime);
  SoundCue("Go");
  // Shown after WaitingForStart was entered, which hides the hint; entering Start and InProgress
  // leaves it visible, and leaving InProgress hides it again.
  AntsHintShown(AntsHintDelay, AntsHintTime, true);
  SetState(GameState::Start);
  SetState(GameState::InProgress);
  engine::Debug::Log("BallCamera enabling completed!");
}

void GameController::PointCamerasAtLevel() { CameraTargetsChanged(course->CurrentLevel()); }

void GameController::PlayStart() { SoundCue("Start"); }

// --- State actions ------------------------------------------------------------------------------

void GameController::EnterLevelStarted() { StageStarted(course ? course->CurrentLevelIndex() + 1 : 1); }

void GameController::EnterWaitingForStart() { AntsHintHidden(); }

void GameController::EnterStart() { GoShown(); }

void GameController::EnterInProgress() {
  Player* you = You();
  if (!you) return;
  you->StartRecording();
  if (course) you->SetLevelName(course->CurrentLevelName());
  you->InitYourTime();
}

void GameController::LeaveInProgress() { AntsHintHidden(); }

void GameController::EnterLevelFinished() {
  WaitingOpponentsShown(true);
  // The mode check matters because only Classic runs the clock; in Race timeLeft says nothing
  // about how the hole ended.
  const bool timeIsUp = currentMode == GameMode::Classic && timeLeft <= 0;
  PlayerHoleFinished(PlayerHoleResult{currentMode, You() ? You()->Turns() : 0, timeIsUp});
  if (timeIsUp) TimeIsUp();
}

void GameController::EnterWaitingForLevelSwitch() { WaitingOpponentsShown(false); }

// Advances the clock by one frame and returns false outside Classic, so the callers' time checks
// never act in Race.
bool GameController::StepClassicClock() {
  if (currentMode != GameMode::Classic) return false;
  // The clamp makes the end exactly 0, which callers test for and which ceil turns into a
  // displayed 0.
  timeLeft = std::max(timeLeft - engine::Time::deltaTime(), 0.0f);
  // Keeps the previous frame's whole second, so a sound plays only on a change. Going from 3.01 to
  // 2.99 changes the ceiling from 4 to 3 and plays "Countdown"; going from 0.01 to 0 changes 1 to
  // 0 and plays "Countdown_Zero". Further frames at 0 are silent.
  currentTimeLeft = newTimeLeft;
  newTimeLeft = static_cast<int>(std::ceil(timeLeft));
  TimerUpdated(newTimeLeft);
  if (newTimeLeft != currentTimeLeft) {
    // A player who has holed out gets no more ticks, but still hears the zero.
    const bool holedOut = YouData() && YouData()->IsHoleReached();
    if (newTimeLeft == 0) {
      SoundCue("Countdown_Zero");
    } else if (newTimeLeft <= CountdownSeconds && !holedOut) {
      SoundCue("Countdown");
    }
  }
  return true;
}

void GameController::StepInProgress() {
  if (!StepClassicClock() || timeLeft > 0) return;
  // Comes before the forced finish because the finish handlers read the player's turns for the
  // HUD, standings and analytics.
  participants.ClassicLevelFailed();
  course->ForceLevelFinish();
  StartMatchRoutine(SwitchOrFinish([this] { PlayStart(); }));
}

// Classic keeps its clock running after the player is done, so opponents' replays can play on. The
// switch starts when time is up or no opponent is visible. Race leaves at the first line, as its
// finish handlers start the switch themselves.
void GameController::StepHoleOver() {
  if (!StepClassicClock()) return;
  if (timeLeft <= 0 || !participants.AnyEnemyVisible()) StartMatchRoutine(SwitchOrFinish([this] { PlayStart(); }));
}

void GameController::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::T)) EnableSlowmo(!slowmoEnabled);
  (this->*EntryOf(state).step)();
}

void GameController::EnableSlowmo(bool enabled) {
  slowmoEnabled = enabled;
  // The strength is a divisor and must not be zero: 10 gives a time scale of 0.1. Waits and the
  // Classic clock run on scaled time, so they slow down together.
  engine::Time::SetTimeScale(enabled ? 1.0f / SlowmoSrength : 1.0f);
}

// --- Holes ending -------------------------------------------------------------------------------

void GameController::TellPlayerHoleEnded() {
  Player* you = You();
  const Level& level = course->CurrentLevel();
  you->OnLevelFinished(course->CurrentLevelIndex(), currentMode, level.IsHoleReached(), course->LastFinishTrigger());
  you->SetIsVisible(false);
  participants.SetYourIsHoleReached();
  participants.SetPlayersIsHoleReached();
}

void GameController::OnLevelFinished() {
  // Comes first so that EnterLevelFinished reports the strokes before the player is told the hole
  // ended.
  SetState(GameState::LevelFinished);
  CameraSwitchRequested(CameraType::FinishCamera, FinishCameraBlendTime);
  TellPlayerHoleEnded();
  const Level& level = course->CurrentLevel();
  for (auto& enemy : participants.EnemyPlayers()) {
    if (enemy) {
      enemy->OnLevelFinished(course->CurrentLevelIndex(), currentMode, level.IsHoleReached(), course->LastFinishTrigger());
    }
  }
  CameraResetRequested();
  // Follows TellPlayerHoleEnded, so the table includes the finished hole.
  ShowResultTableInGame();
  // A Race hole ends when the player holes out.
  if (currentMode == GameMode::Race) StartMatchRoutine(SwitchOrFinish([this] { PlayStart(); }));
  ReportLevelFinished();
  PlayHoleSound();
}

void GameController::OnSettingFinished() {
  // SettingFinished has no enter action; passing through LevelFinished raises the hole result and
  // the waiting label for the last hole too.
  SetState(GameState::LevelFinished);
  SetState(GameState::SettingFinished);
  // Unlike in OnLevelFinished, the opponents are not told and the camera is not switched on the
  // last hole.
  TellPlayerHoleEnded();
  ShowResultTableInGame();
  if (currentMode == GameMode::Race) StartMatchRoutine(SwitchOrFinish(nullptr));
  ReportLevelFinished();
  PlayHoleSound();
}

// The cup's sound, after everything the hole's end set off; a hole ended by the clock is silent.
void GameController::PlayHoleSound() {
  if (course->LastFinishTrigger()) SoundCue("Hole");
}

void GameController::ReportLevelFinished() {
  if (!deps.analytics || !You()) return;
  deps.analytics->LevelFinished(currentMode, course->GetSettingType(), course->CurrentLevelName(), You()->Turns(),
                                CommonUtils::ToDecimalText(You()->Time()));
}

void GameController::ShowResultTableInGame() {
  participants.SetPlayerTurnsAndTime();
  // A copy, so sorting for display leaves the participants' own row order unchanged.
  PlayerRows rows = participants.PlayerList();
  Standings::SortInMatch(currentMode, rows);
  playerPlace = Standings::GetPlayerIndex(rows) + 1;
  StandingsChanged(currentMode, rows, playerPlace);
}

// Runs when an opponent holes out. It does nothing while the player is still playing, so the
// standings appear only after the player's own hole is over.
void GameController::UpdatePlayerData() {
  if (!YouData() || !YouData()->IsHoleReached()) return;
  participants.SetPlayersIsHoleReached();
  PlayerRows rows = participants.PlayerList();
  Standings::SortInMatch(currentMode, rows);
  playerPlace = Standings::GetPlayerIndex(rows) + 1;
  StandingsChanged(currentMode, rows, playerPlace);
  if (currentMode == GameMode::Classic) CheckHolesAndFinish();
}

// Ends the last hole early once every row has holed out. SwitchOrFinish then moves the state on,
// so a later call starts no second finish.
void GameController::CheckHolesAndFinish() {
  if (state == GameState::SettingFinished && participants.AllRowsHoleReached()) {
    StartMatchRoutine(SwitchOrFinish(nullptr));
  }
}

// --- Moving on ------------------------------------------------------------------------------

Coroutine GameController::SwitchOrFinish(std::function<void()> onCompleteStartSound) {
  TimerHidden();
  // Set before the first wait: StepHoleOver runs on each frame of a finished hole and would
  // otherwise start another switch every frame.
  SetState(GameState::WaitingForLevelSwitch);
  co_await WaitForSeconds(FinishLevelWaitTime);
  // Indexes start at 0, so with three holes index 2 is the last; the start sound callback then
  // goes unused.
  if (course->CurrentLevelIndex() >= course->LevelCount() - 1) {
    auto finish = ShowFinishUI();
    co_await finish;
    co_return;
  }
  FadeIn();
  co_await WaitForSeconds(FadeHoldTime);
  // Switched only once the cover is complete, so the change of hole is not seen.
  course->SwitchLevel();
  if (onCompleteStartSound) onCompleteStartSound();
  co_await WaitForSeconds(FadeHoldTime);
  FadeOut();
}

void GameController::OnLevelStarted() {
  TimerHidden();
  timeLeft = course->CurrentLevel().LevelTime();
  StandingsGridHidden();
  PointCamerasAtLevel();
  // Saved before the participants are placed again for the new hole.
  participants.SaveLastLevelRecord();
  if (course->LevelsPlayed() < course->LevelCount()) PlayerAndEnemyInited(participants.InitEnemiesAndPlayer());
  LevelSwitched(course->CurrentLevelIndex());
  SetState(GameState::LevelStarted);
  StartMatchRoutine(SwitchCamFromFinishToBall());
}

Coroutine GameController::ShowFinishUI() {
  // None has no step, so the clock and the finish checks stay still while the results are
  // prepared.
  SetState(GameState::None);
  StandingsHidden();
  // Sorts the participants' own list, unlike the in-match tables, so PlayerList keeps the final
  // order.
  Standings::SortFinal(currentMode, participants.PlayerList());
  playerPlace = Standings::GetPlayerIndex(participants.PlayerList()) + 1;
  if (deps.analytics && You()) {
    deps.analytics->MatchFinished(currentMode, course->GetSettingType(), playerPlace, You()->Turns(),
                                  CommonUtils::ToDecimalText(You()->Time()));
  }
  std::optional<Reward> reward;
  if (deps.service) {
    auto finish = deps.service->MatchFinish(currentMode, SettingName(), playerPlace);
    // The results wait for the service's answer. No service or an empty answer shows as 0 coins
    // and 0 cups.
    reward = co_await finish;
  }
  auto show = WinLoseShow(reward ? reward->Coins : 0, reward ? reward->Cups : 0);
  co_await show;
}

Coroutine GameController::WinLoseShow(int coinsReward, int cupsReward) {
  FadeIn();
  co_await WaitForSeconds(FadeHoldTime);
  // Removed while the screen is covered and before the results appear.
  participants.DisposeEnemiesAndPlayer();
  ResultsShown(course->GetSettingType(), currentMode, coinsReward, cupsReward);
  FadeOut();
}

// --- Leaving and the rest ------------------------------------------------------------------------

void GameController::OnExitClicked() {
  // A start sequence or hole switch still running would revive the match in the menu.
  StopMatchRoutines();
  // Has no actions of its own; it lets StateChanged listeners tell leaving from a normal end,
  // which goes straight to None.
  SetState(GameState::Leaved);
  SetState(GameState::None);
  // If other code had left this false, the menu scene would wait for activation forever.
  AllowSceneActivation = true;
  LoadSceneWithFadeOnActivation(MainMenuSceneName, nullptr, [this] { participants.DisposeEnemiesAndPlayer(); });
}

void GameController::Respawn() {
  if (Player* you = You()) you->Respawn();
}

void GameController::EditorSaveLevelRecord() {
  const auto& record = participants.LastLevelRecord();
  if (!record) return;
  if (recordsDictionary) recordsDictionary->AddRecord(record->LevelName(), record);
  // Done last because record is bound by reference. The record is dropped even when there is no
  // dictionary to store it.
  participants.ClearLastLevelRecord();
}

// Match coroutines must start here so that OnExitClicked can stop them.
void GameController::StartMatchRoutine(Coroutine routine) {
  matchRoutines.push_back(StartCoroutine(std::move(routine)));
}

void GameController::StopMatchRoutines() {
  for (const auto& handle : matchRoutines) StopCoroutine(handle);
  matchRoutines.clear();
}

// Only starts the fade and returns; callers that need a full cover wait FadeHoldTime afterwards.
void GameController::FadeIn() {
  if (deps.fader) deps.fader->FadeIn(FadeTime, nullptr);
}

void GameController::FadeOut() {
  if (deps.fader) deps.fader->FadeOut(FadeTime, nullptr);
}

// Serves both as the scene to load and as the name given to the service; empty without a course.
std::string GameController::SettingName() const {
  return course ? CommonUtils::GetName(course->GetSettingType()) : std::string();
}

}  // namespace golf
