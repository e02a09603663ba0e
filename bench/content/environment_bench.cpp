// Frame time of a hole of each setting in its full environment: the course scene with its HUD, the
// player and five replay opponents of a real Classic match, drawn at 1280x720 (needs a display,
// e.g. xvfb-run). The player's input driver plays at the cup, so balls roll and the aiming lines
// come and go. Reports the median and the 95th percentile of whole frames, and the median of each
// part of a frame: physics (the fixed steps), update (Update, routines, tweens, LateUpdate), draw
// (the cameras' update and handing the draws to OpenGL) and present (the picture finished and
// swapped), with the number of draw calls. The machine may be shared, so wall times vary with its
// load: the process's CPU time per frame (every thread of the software renderer included) shows
// the work itself.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/game_host.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/screen.h"
#include "engine/ui/localization.h"
#include "tests/content/scenes/scene_match.h"

using namespace golf;

namespace {

constexpr int Frames = 600;
using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// CPU time of every thread of this process.
double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double Percentile(std::vector<double> ms, double p) {
  std::sort(ms.begin(), ms.end());
  return ms[std::min(ms.size() - 1, static_cast<size_t>(static_cast<double>(ms.size()) * p))];
}

// Timestamps at the frame's stage boundaries.
struct FrameClock {
  Clock::time_point start, physicsDone, updateDone, drawDone;
  std::vector<double> physics, update, draw, present, whole, draws;
  engine::Subscription frameRendering;

  // Before the scene loads, so the pipeline's frame start reaches this clock ahead of the cameras.
  void Listen(engine::Engine& engine) {
    engine.AddHook(engine::FrameStage::Input, [this] { start = Clock::now(); });
    engine.AddHook(engine::FrameStage::PreUpdate, [this] { physicsDone = Clock::now(); });
    frameRendering = engine::RenderPipeline::Current().beginFrameRendering.Subscribe([this] { updateDone = Clock::now(); });
    engine.AddHook(engine::FrameStage::PostRender, [this] { drawDone = Clock::now(); });
  }
  void EndFrame(Clock::time_point begin) {
    const auto end = Clock::now();
    physics.push_back(Ms(start, physicsDone));
    update.push_back(Ms(physicsDone, updateDone));
    draw.push_back(Ms(updateDone, drawDone));
    present.push_back(Ms(drawDone, end));
    whole.push_back(Ms(begin, end));
    draws.push_back(static_cast<double>(engine::RenderPipeline::Current().frameDraws().size()));
  }
};

void BM_HoleInItsEnvironmentFrame(benchmark::State& state) {
  const auto setting = static_cast<SettingType>(state.range(0));
  testing::SceneMatch match;
  FrameClock clock;
  clock.Listen(match.runner.engine());
  engine::GameHostOptions o;
  o.window = {"bench", 1280, 720, false, false, false};
  std::string error;
  auto host = engine::GameHost::Create(match.runner.engine(), o, error);
  if (!host) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine::Screen::SetResolution(1280, 720);
  // The HUD shows its texts, not their terms.
  engine::LocalizationManager::LoadFromResources("localization/");
  engine::LocalizationManager::SetCurrentLanguage("English");
  match.planner = match.AimAtTheCup();
  engine::Random::InitState(3);
  if (!match.controller->StartCourse(setting, GameMode::Classic)) {
    state.SkipWithError("the match did not start");
    return;
  }
  for (int i = 0; i < 60 * 30 && match.controller->State() != GameState::InProgress; ++i) host->Step(1.0 / 60.0);
  if (match.controller->State() != GameState::InProgress) {
    state.SkipWithError("the hole did not start");
    return;
  }

  const double cpuBefore = ProcessCpuMs();
  for (auto _ : state) {
    for (int i = 0; i < Frames; ++i) {
      const auto begin = Clock::now();
      host->Step(1.0 / 60.0);
      host->renderer().Finish();
      clock.EndFrame(begin);
      if (const char* xs = std::getenv("GOLF_X_SHOTS"); xs && (i == 0 || i == Frames - 1 || i == 300)) {
        std::string path = std::string(xs) + "_" + std::to_string(state.range(0)) + "_" + std::to_string(i) + ".png";
        host->renderer().ReadPixels().WritePng(path);
      }
    }
  }
  state.counters["cpu_per_frame_ms"] = (ProcessCpuMs() - cpuBefore) / Frames;
  state.counters["median_ms"] = Percentile(clock.whole, 0.5);
  state.counters["p95_ms"] = Percentile(clock.whole, 0.95);
  state.counters["physics_ms"] = Percentile(clock.physics, 0.5);
  state.counters["update_ms"] = Percentile(clock.update, 0.5);
  state.counters["draw_ms"] = Percentile(clock.draw, 0.5);
  state.counters["present_ms"] = Percentile(clock.present, 0.5);
  state.counters["draw_calls"] = Percentile(clock.draws, 0.5);
  state.counters["shots"] = match.driver ? match.driver->ShotsReleased() : 0;
  engine::LocalizationManager::Clear();
}
BENCHMARK(BM_HoleInItsEnvironmentFrame)
    ->Arg(static_cast<int>(SettingType::GreenPark))
    ->Arg(static_cast<int>(SettingType::DeathValley))
    ->Arg(static_cast<int>(SettingType::Winterland))
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
