// Cost of one frame of the loop: per active component and per running tween.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/tween.h"

using namespace engine;

namespace {

struct Idle : Behaviour {
  void Update() override {}
};

// Reports the measured time divided by `count`, as time per item.
void PerItem(benchmark::State& state, const char* name, double count) {
  state.counters[name] = benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

void BM_EmptyFrame(benchmark::State& state) {
  HeadlessRunner runner;
  runner.Frame();
  for (auto _ : state) runner.Frame();
}
BENCHMARK(BM_EmptyFrame);

void BM_FrameWithComponents(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  HeadlessRunner runner;
  for (int i = 0; i < count; ++i) GameObject::Create("idle")->AddComponent<Idle>();
  runner.Frame();  // Awake and Start are not part of the steady frame
  for (auto _ : state) runner.Frame();
  PerItem(state, "per_component", count);
}
BENCHMARK(BM_FrameWithComponents)->Arg(10000);

void BM_FrameWithTweens(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  HeadlessRunner runner;
  std::vector<float> values(static_cast<size_t>(count));
  for (auto& v : values) {
    Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 1.0f).SetLoops(-1, LoopType::Yoyo);
  }
  runner.Frame();
  for (auto _ : state) runner.Frame();
  benchmark::DoNotOptimize(values.data());
  PerItem(state, "per_tween", count);
}
BENCHMARK(BM_FrameWithTweens)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
