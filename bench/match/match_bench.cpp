// Simulated time over wall time of a whole three-hole Classic match, played headless by the input
// driver through the HUD against five replay opponents.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "match/course.h"
#include "match/game_controller.h"
#include "match/headless_screen_fader.h"
#include "match/level.h"
#include "match/trigger_enter_event.h"
#include "tests/match/test_course.h"
#include "tests/match/view/test_match_view.h"

using namespace golf;
using golf::testing::TestEnvironment;

namespace {

// Simulated seconds of one match from the course start to the results.
double PlayOneMatch(int& shots) {
  // Declared first so that it is destroyed last: the environment, the view and everything they
  // made go away while the engine still exists.
  engine::HeadlessRunner runner;
  // Seeding inside the function restarts the random sequence for every match, so one iteration can
  // be compared with the next.
  engine::Random::InitState(7);
  TestEnvironment env;
  for (int hole = 0; hole < 3; ++hole) env.AddRecords(hole, {6, 7, 8, 9, 10, 11}, {2, 3, 4, 5, 6, 7});
  golf::testing::TestMatchView view;
  // The view is built before the controller exists, so the lambda holds a reference to this
  // pointer. It may be called only once the pointer is set and a course is loaded.
  GameController* controller = nullptr;
  view.BuildWith(TestEnvironment::SceneName, [&controller] {
    const Level& level = controller->CurrentCourse()->CurrentLevel();
    return level.finishTriggers[0]->transform().position();
  });

  auto* go = engine::GameObject::Create("GameController");
  // Kept inactive until the fields and dependencies below are filled in, so that activation finds
  // them complete.
  go->SetActive(false);
  auto* fader = go->AddComponent<HeadlessScreenFader>();
  controller = go->AddComponent<GameController>();
  controller->playerTemplate = env.playerTemplate;
  controller->settingLevelsList = {{SettingType::GreenPark, env.holes}};
  controller->recordsDictionary = env.records;
  // The bound is inclusive: this makes StartPositions + 1 avatars, numbered from 0.
  for (int i = 0; i <= TestEnvironment::StartPositions; ++i) {
    controller->playerAvatarList.push_back(std::make_shared<int>(i));
  }
  MatchDependencies deps;
  deps.fader = fader;
  controller->SetDependencies(deps);
  go->SetActive(true);
  controller->SetEnemyNames({"Ann", "Bob", "Cid", "Dan", "Eve"});

  // Read after the set-up, so the result counts simulated time from StartCourse on.
  const double start = engine::Time::timeAsDouble();
  controller->StartCourse(SettingType::GreenPark, GameMode::Classic);
  // The state is None both before the match begins and after it ends. The flag remembers that
  // another state was seen: None, playing, None stops at the second None, not at the first.
  bool started = false;
  if (!runner.RunUntil(
          [&] {
            started = started || controller->State() != GameState::None;
            return started && controller->State() == GameState::None;
          },
          60 * 60 * 10)) {
    throw std::runtime_error("the match did not end");
  }
  shots = view.driver->ShotsReleased();
  return engine::Time::timeAsDouble() - start;
}

void BM_ClassicMatchPlayedByTheInputDriver(benchmark::State& state) {
  double simulated = 0, wall = 0;
  int shots = 0;
  for (auto _ : state) {
    // Wall time covers the whole call, set-up and teardown included, while simulated time covers
    // only the course. With 300 simulated seconds in 1.5 wall seconds the ratio is 200.
    const auto begin = std::chrono::steady_clock::now();
    simulated += PlayOneMatch(shots);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  }
  state.counters["sim_over_wall"] = simulated / wall;
  state.counters["sim_s_per_match"] = simulated / static_cast<double>(state.iterations());
  state.counters["shots"] = shots;
}
BENCHMARK(BM_ClassicMatchPlayedByTheInputDriver)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
