/*
 * Drives a GameController through whole matches without a screen and records what it emits. Start
 * picks a seed, builds the controller, starts a course and waits for play; tests then shoot with
 * the ball helpers, advance frames with the wait helpers and read the recorded vectors. The
 * handlers attached in CreateController fill those vectors in order of arrival. The analytics and
 * service recorders reach the controller by pointer through the dependencies, so they live in the
 * fixture beside it.
 */
#pragma once
// A match controller in the headless test environment, with what it emits kept in order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/texture.h"
#include "engine/ui/sprite.h"
#include "match/ball_physics.h"
#include "match/course.h"
#include "match/game_controller.h"
#include "match/headless_screen_fader.h"
#include "match/level.h"
#include "match/player.h"
#include "match/trigger_enter_event.h"
#include "match_recorders.h"
#include "test_course.h"

namespace golf::testing {

class MatchFixture : public ::testing::Test {
 protected:
  static inline const std::vector<std::string> Names = {"Ann", "Bob", "Cid", "Dan", "Eve"};

  // A state entered and the engine time at which the change was reported, so tests can measure how
  // long a phase lasted.
  struct StateStep {
    GameState state;
    double at;
  };

  explicit MatchFixture(float levelTime = 20) : env(3, levelTime) {}

  // A seed under which the course draws the player onto `startPosition`: the course shuffles
  // its three holes, then the start position is drawn.
  static uint32_t SeedForStartPosition(int startPosition) {
    // Replays the random calls of a course start for seed 1, 2 and so on until the fourth draw
    // matches. There is no upper limit, so the position must be one that Range can return. A
    // change in the number or order of draws at course start has to be mirrored here.
    for (uint32_t seed = 1;; ++seed) {
      engine::Random::InitState(seed);
      for (int i = 0; i < 3; ++i) engine::Random::Range(0, 3);
      if (engine::Random::Range(0, TestEnvironment::StartPositions) == startPosition) return seed;
    }
  }

  // Builds the controller on an inactive object, fills in its settings and dependencies, and
  // activates it before subscribing. Run it once the random seed is set, as Start does.
  void CreateController() {
    auto* go = engine::GameObject::Create("GameController");
    // Kept inactive so that the components do not wake up before their fields and dependencies are
    // in place.
    go->SetActive(false);
    fader = go->AddComponent<HeadlessScreenFader>();
    controller = go->AddComponent<GameController>();
    controller->playerTemplate = env.playerTemplate;
    controller->settingLevelsList = {{SettingType::GreenPark, env.holes}};
    controller->recordsDictionary = env.records;
    // Cleared first so that a second call does not add to the pictures of an earlier controller.
    avatars.clear();
    // Distinct pictures, one per start position and the player.
    for (int i = 0; i <= TestEnvironment::StartPositions; ++i)
      avatars.push_back(engine::Sprite::Create(engine::Texture2D::WhiteTexture(), {0, 0, 1, 1}));
    controller->playerAvatarList = avatars;
    deps.fader = fader;
    deps.analytics = &analytics;
    deps.service = &service;
    controller->SetDependencies(deps);
    go->SetActive(true);
    subscriptions.Add(controller->StateChanged.Subscribe([this](GameState s, GameState previous) {
      // Checks that transitions form an unbroken chain: the state reported as previous must be the
      // one last recorded, beginning with None.
      EXPECT_EQ(previous, lastState);
      lastState = s;
      states.push_back({s, engine::Time::timeAsDouble()});
    }));
    subscriptions.Add(controller->SoundCue.Subscribe([this](const std::string& s) { sounds.push_back(s); }));
    subscriptions.Add(controller->PlayerHoleFinished.Subscribe([this](const PlayerHoleResult& r) { holeResults.push_back(r); }));
    subscriptions.Add(controller->TimeIsUp.Subscribe([this] { ++timeIsUp; }));
    subscriptions.Add(controller->StandingsChanged.Subscribe([this](GameMode, const PlayerRows& rows, int place) {
      standings.push_back({rows, place});
    }));
    subscriptions.Add(controller->ResultsShown.Subscribe([this](SettingType, GameMode, int coins, int cups) {
      results.push_back({coins, cups});
    }));
    subscriptions.Add(controller->LevelSwitched.Subscribe([this](int index) { switchedTo.push_back(index); }));
    subscriptions.Add(controller->PlayerAndEnemyInited.Subscribe([this](engine::Vector3 p) { placedAt.push_back(p); }));
  }

  // Starts a match with the player on `startPosition` and runs until shots are possible.
  void Start(GameMode mode, int startPosition = 2) {
    // The seed has to be set right before the match is built; an extra random draw before the
    // start position is chosen would shift the result, which the last assertion here would catch.
    engine::Random::InitState(SeedForStartPosition(startPosition));
    CreateController();
    controller->SetEnemyNames(Names);
    controller->StartCourse(SettingType::GreenPark, mode);
    // A fatal assertion leaves just this helper, so a calling test carries on after a failure
    // unless it checks for one.
    ASSERT_TRUE(WaitFor(GameState::InProgress));
    ASSERT_EQ(controller->You()->StartPositionIndex(), startPosition);
  }

  // Advances frames until the state is reached and returns false if 3600 frames by default do not
  // suffice.
  bool WaitFor(GameState s, int maxFrames = 60 * 60) {
    return runner.RunUntil([&] { return controller->State() == s; }, maxFrames);
  }
  // The reverse of WaitFor: returns once the controller is in a different state, whichever that
  // is.
  bool WaitWhile(GameState s, int maxFrames = 60 * 60) {
    return runner.RunUntil([&] { return controller->State() != s; }, maxFrames);
  }

  Course& course() { return *controller->CurrentCourse(); }
  // Maps the current hole back to its place in the environment's list. The course shuffles its
  // holes, so this can differ from the course's own level index.
  int HoleIndex() {
    const std::string& name = course().CurrentLevelName();
    for (size_t i = 0; i < env.holeNames.size(); ++i) {
      if (env.holeNames[i] == name) return static_cast<int>(i);
    }
    return -1;
  }
  BallPhysics& Ball() { return *controller->You()->BallPhysics; }
  engine::Vector3 Cup() { return course().CurrentLevel().finishTriggers[0]->transform().position(); }

  // A shot of the given strength towards the cup, or away from it.
  void Shoot(float tension, bool towardsCup = true) {
    // Aims along the ground: dropping the height difference keeps the shot from pointing down into
    // the cup or up a slope.
    engine::Vector3 d = Cup() - Ball().Rigidbody()->position();
    d.y = 0;
    Ball().HitBall(towardsCup ? d : -d, tension);
  }
  void RollToRest() { ASSERT_TRUE(runner.RunUntil([&] { return !Ball().IsMoving(); }, 60 * 20)); }
  // One shot into the cup from where the ball lies.
  void HoleOut() {
    Shoot(1.0f);
    // Success is read from the state: leaving InProgress within 300 frames counts as holed, so
    // call this where nothing else, such as the clock, would end the hole in that span.
    ASSERT_TRUE(WaitWhile(GameState::InProgress, 60 * 5)) << "the ball missed the cup";
  }

  // Pass the size of the states vector taken earlier as the start index to get just the changes
  // since then.
  std::vector<GameState> StateSequence(size_t from = 0) const {
    std::vector<GameState> out;
    for (size_t i = from; i < states.size(); ++i) out.push_back(states[i].state);
    return out;
  }
  double TimeOfLast(GameState s) const {
    // Searches from the end, since a state recurs from hole to hole; -1 means it was not entered.
    for (auto it = states.rbegin(); it != states.rend(); ++it) {
      if (it->state == s) return it->at;
    }
    return -1;
  }
  int Count(const std::string& sound) const {
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), sound));
  }
  Player* Opponent(const std::string& name) const {
    for (auto& p : controller->EnemyPlayers()) {
      // Entries may be empty, hence the null check. The returned pointer does not own the player
      // and is valid as long as the controller keeps it.
      if (p && p->PlayerName() == name) return p.get();
    }
    return nullptr;
  }
  std::shared_ptr<PlayerData> Row(const std::string& name) const {
    for (auto& row : controller->PlayerList()) {
      if (row->PlayerName() == name) return row;
    }
    return nullptr;
  }

  engine::HeadlessRunner runner;
  TestEnvironment env;
  // What the owner gives the controller; the fixture fills in the fader and the recorders.
  MatchDependencies deps;
  RecordingMatchAnalytics analytics;
  RecordingMatchService service;
  std::vector<MatchParticipants::Avatar> avatars;
  GameController* controller = nullptr;
  HeadlessScreenFader* fader = nullptr;

  // Begins as None because the first transition is expected to report None as its previous state.
  GameState lastState = GameState::None;
  std::vector<StateStep> states;
  std::vector<std::string> sounds;
  std::vector<PlayerHoleResult> holeResults;
  int timeIsUp = 0;
  struct Standing {
    PlayerRows rows;
    int place;
  };
  std::vector<Standing> standings;
  struct Result {
    int coins, cups;
  };
  std::vector<Result> results;
  std::vector<int> switchedTo;
  std::vector<engine::Vector3> placedAt;
  // Declared last and therefore destroyed first, ahead of the vectors that the handlers append to.
  engine::CompositeDisposable subscriptions;
};

}  // namespace golf::testing
