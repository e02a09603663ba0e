// Renderer benchmarks: the demo scene's frame time in a 1280x720 window (needs a display, e.g.
// xvfb-run), and the CPU cost of building a camera's draw list over 2,000 renderers.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/demo/demo_scene.h"
#include "engine/render/game_host.h"
#include "engine/render/procedural_mesh.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/screen.h"

using namespace engine;

namespace {

// 600 frames per run; reports the median and 95th percentile of the wall time of a whole frame
// (engine update, draw, present and swap without vsync, GPU finished).
void BM_DemoSceneFrame(benchmark::State& state) {
  HeadlessRunner runner;
  GameHostOptions o;
  o.window = {"bench", 1280, 720, false, false, false};
  std::string error;
  auto host = GameHost::Create(runner.engine(), o, error);
  if (!host) {
    state.SkipWithError(error.c_str());
    return;
  }
  demo::BuildDemoScene();
  for (int i = 0; i < 30; ++i) host->Step(1.0 / 60.0);  // warm caches and GPU uploads
  std::vector<double> ms;
  for (auto _ : state) {
    ms.clear();
    for (int i = 0; i < 600; ++i) {
      auto start = std::chrono::steady_clock::now();
      host->Step(1.0 / 60.0);
      host->renderer().Finish();
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
  }
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["p95_ms"] = ms[static_cast<size_t>(static_cast<double>(ms.size()) * 0.95)];
  state.counters["max_ms"] = ms.back();
}

// 2,000 boxes spread over a field, a quarter of them out of view, three materials, one camera.
void BM_BuildDrawList2000(benchmark::State& state) {
  HeadlessRunner runner;
  Screen::SetResolution(1280, 720);
  auto* camGo = GameObject::Create("Cam");
  camGo->transform().SetPosition({0, 30, -60});
  camGo->transform().LookAt(Vector3(0, 0, 0));
  auto* cam = camGo->AddComponent<Camera>();
  auto mesh = ProceduralMesh::Box();
  std::shared_ptr<Material> mats[3] = {Material::Create(), Material::Create(), Material::Create(Shaders::Unlit)};
  mats[2]->SetInt("_SrcBlend", static_cast<int>(BlendMode::SrcAlpha));
  mats[2]->SetInt("_DstBlend", static_cast<int>(BlendMode::OneMinusSrcAlpha));
  for (int i = 0; i < 2000; ++i) {
    auto* go = GameObject::Create("Box");
    float x = static_cast<float>(i % 50) * 3.0f - 75.0f, z = static_cast<float>(i / 50) * 3.0f - 40.0f;
    go->transform().SetPosition({x, 0, z});
    go->AddComponent<MeshFilter>()->sharedMesh = mesh;
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(mats[i % 3]);
  }
  std::vector<DrawItem> list;
  auto& pipeline = RenderPipeline::Current();
  for (auto _ : state) {
    pipeline.BuildDrawList(*cam, list);
    benchmark::DoNotOptimize(list.data());
  }
  state.counters["drawn"] = static_cast<double>(list.size());
  state.SetItemsProcessed(state.iterations() * 2000);
}

}  // namespace

BENCHMARK(BM_DemoSceneFrame)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildDrawList2000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
