// golf-demo-scene: shows the demo course in a window, or renders it into a PNG and exits.
#include <CLI/CLI.hpp>

#include <iostream>

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/debug/debug_panel.h"
#include "engine/render/light.h"
#include "engine/render/demo/demo_scene.h"
#include "engine/render/game_host.h"

int main(int argc, char** argv) {
  CLI::App app{"Renders the demo mini-golf scene"};
  std::string screenshot;
  int frames = 0;
  int width = 1280, height = 720;
  app.add_option("--screenshot", screenshot, "Render a few frames, save the last one as PNG and exit");
  app.add_option("--frames", frames, "Stop after this many frames (0: until the window closes)");
  app.add_option("--width", width, "Window width in pixels")->check(CLI::Range(64, 8192));
  app.add_option("--height", height, "Window height in pixels")->check(CLI::Range(64, 8192));
  bool debugPanel = false;
  app.add_flag("--debug-panel", debugPanel, "Open the debug panel (development builds)");
  // This macro returns from main by itself on --help or a bad argument, before any engine or
  // window exists.
  CLI11_PARSE(app, argc, argv);

  // Declared before the host so that it is destroyed after it.
  engine::Engine engine;
  engine::GameHostOptions options;
  options.window.title = "Golf demo scene";
  options.window.width = width;
  options.window.height = height;
  // An empty path means an interactive run with a visible window.
  options.window.hidden = !screenshot.empty();
  options.screenshotPath = screenshot;
  // By this frame the ball has moved, so its trail and the sparkles have had time to build up.
  options.screenshotFrame = 30;
  options.maxFrames = frames;
  std::string error;
  auto host = engine::GameHost::Create(engine, options, error);
  if (!host) {
    std::cerr << "golf-demo-scene: " << error << "\n";
    return 2;
  }
  // The host comes first because components need the engine's services as they start; a Camera
  // registers with RenderPipeline::Current when enabled.
  engine::demo::BuildDemoScene();
  if (debugPanel && engine::DebugPanel::Attach(*host)) {
    // This name hides the host's options inside the block.
    auto options = std::make_shared<engine::DebugOptions>("Demo");
    options->AddFloat("Time scale", [] { return engine::Time::timeScale(); }, [](float v) { engine::Time::SetTimeScale(v); }, 0, 4)
        .AddBool("Fog", [] { return engine::RenderSettings::fog; }, [](bool v) { engine::RenderSettings::fog = v; })
        .AddAction("Quit", [] { engine::Application::Quit(0); });
    engine::DebugPanel::Register(options);
    engine::DebugPanel::SetOpen(true);
  }
  int code = host->Run();
  // Runs whether or not the panel was attached, and while the host still exists.
  engine::DebugPanel::Detach();
  return code;
}
