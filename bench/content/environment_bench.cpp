// Frame time of a hole of each setting in its full environment, with the player and five
// opponents on it, drawn at 1280x720 (needs a display, e.g. xvfb-run). Reports the median and
// the 95th percentile of whole frames, and the median of the same frames without drawing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "content/catalogue/game_catalogue.h"
#include "content/holes/hole_library.h"
#include "content/holes/match_content.h"
#include "content/scenes/environment_scene.h"
#include "content/scenes/hole_dressing.h"
#include "engine/camera/camera_brain.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/game_host.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/screen.h"
#include "match/level.h"
#include "match/player.h"
#include "match/view/player_view_prefab.h"

using namespace golf;

namespace {

constexpr int Frames = 600;

double Percentile(std::vector<double> ms, double p) {
  std::sort(ms.begin(), ms.end());
  return ms[std::min(ms.size() - 1, static_cast<size_t>(static_cast<double>(ms.size()) * p))];
}

void BM_HoleInItsEnvironmentFrame(benchmark::State& state) {
  const auto setting = static_cast<SettingType>(state.range(0));
  engine::HeadlessRunner runner;
  engine::GameHostOptions o;
  o.window = {"bench", 1280, 720, false, false, false};
  std::string error;
  auto host = engine::GameHost::Create(runner.engine(), o, error);
  if (!host) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine::Screen::SetResolution(1280, 720);
  EnvironmentScene::Build(setting);
  engine::GameObject::Find("Cameras")->SetActive(false);  // a fixed view: the same picture every frame
  auto hole = HoleLibrary::Load(setting).front();
  HoleBuilder::Build(hole, CourseSurfaces::Shared(), nullptr, HoleDressing::For(setting))
      ->GetComponent<Level>()
      ->SetIsVisible(true);

  // The player and five opponents at the start positions, with their skins, trails and labels.
  auto catalogue = std::make_shared<GameCatalogue>(GameCatalogue::Load());
  PlayerViewSettings view;
  view.ballList = std::shared_ptr<const BallList>(catalogue, &catalogue->balls);
  view.trailColors = {engine::Color(1, 1, 1), engine::Color(1, 0.6f, 0.2f)};
  auto prefab = MakePlayerViewPrefab(MatchContent::PlayerSettings(), view);
  for (int i = 0; i < 6; ++i) {
    auto* player = engine::Instantiate(prefab)->GetComponent<Player>();
    player->SetPlayerName("Player " + std::to_string(i));
    player->SetPosition(hole->startPositions[static_cast<size_t>(i)]);
  }

  auto* camera = engine::Camera::main();
  camera->GetComponent<engine::CameraBrain>()->SetEnabled(false);
  const engine::Vector3 tee = hole->startPositions[2];
  camera->transform().SetPosition(tee + engine::Vector3(0, 2.5f, -3.5f));
  camera->transform().LookAt((tee + hole->cup.position) * 0.5f);

  for (int i = 0; i < 30; ++i) host->Step(1.0 / 60.0);  // warm caches and GPU uploads
  auto timeFrames = [&](int count) {
    std::vector<double> ms;
    for (int i = 0; i < count; ++i) {
      const auto start = std::chrono::steady_clock::now();
      host->Step(1.0 / 60.0);
      host->renderer().Finish();
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return ms;
  };
  std::vector<double> frames, withoutDrawing;
  for (auto _ : state) {
    frames = timeFrames(Frames);
    // The same frames with the camera off: what is left is the game's update, physics and the
    // swap; the rest of a frame is the drawing.
    camera->SetEnabled(false);
    withoutDrawing = timeFrames(Frames / 3);
    camera->SetEnabled(true);
  }
  state.counters["median_ms"] = Percentile(frames, 0.5);
  state.counters["p95_ms"] = Percentile(frames, 0.95);
  state.counters["no_draw_median_ms"] = Percentile(withoutDrawing, 0.5);
}
BENCHMARK(BM_HoleInItsEnvironmentFrame)
    ->Arg(static_cast<int>(SettingType::GreenPark))
    ->Arg(static_cast<int>(SettingType::DeathValley))
    ->Arg(static_cast<int>(SettingType::Winterland))
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
