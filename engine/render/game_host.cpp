/*
 * Drives the engine one frame at a time inside an SDL window. Create opens the window, builds the
 * renderer and hands it to the current render pipeline; the destructor takes it back. Run measures
 * time and calls Step, which passes events to input, runs the engine's frame, presents it, lets
 * overlays draw and swaps. RenderFrame shares the first half of that path but reads the pixels
 * back instead of presenting. Both add to the same frame count, which Step checks against the
 * screenshot and frame limits.
 */
#include "engine/render/game_host.h"

#include <SDL.h>

#include <chrono>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/sdl_input.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/screen.h"

namespace engine {

std::unique_ptr<GameHost> GameHost::Create(Engine& engine, const GameHostOptions& options, std::string& error) {
  auto window = Window::Open(options.window, error);
  if (!window) return nullptr;
  std::unique_ptr<GameHost> host(new GameHost());
  host->engine_ = &engine;
  host->options_ = options;
  host->window_ = std::move(window);
  try {
    host->renderer_ = std::make_unique<GlRenderer>();
  } catch (const std::exception& e) {
    error = e.what();
    return nullptr;
  }
  engine.headless = false;
  Screen::SetResolution(host->window_->width(), host->window_->height());
  RenderPipeline::Current().SetBackend(host->renderer_.get());
  return host;
}

GameHost::~GameHost() {
  // A backend installed by someone else since then stays in place. The pipeline lets go of the
  // renderer while it still exists; renderer_ is then destroyed before window_, being declared
  // after it.
  if (auto* p = RenderPipeline::TryCurrent(); p && p->backend() == renderer_.get()) p->SetBackend(nullptr);
}

void GameHost::PumpEvents() {
  SDL_Event e;
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_->sdlWindow(), &ww, &wh);
  while (window_->PollEvent(e)) {
    // Closing is noted before the filter runs, so a filter that swallows the event cannot block
    // it.
    if (e.type == SDL_QUIT) closeRequested_ = true;
    if (eventFilter && eventFilter(&e)) continue;
    SdlInput::Handle(e, window_->width(), window_->height(), ww, wh);
  }
}

bool GameHost::Step(double dt) {
  PumpEvents();
  if (!options_.window.hidden) Screen::SetResolution(window_->width(), window_->height());
  // Has to precede the engine's frame: the renderer's BeginFrame compares the frame's size with
  // this one to decide where to draw.
  renderer_->SetWindowSize(window_->width(), window_->height());
  engine_->Frame(dt);
  ++frames_;
  if (!options_.screenshotPath.empty() && frames_ >= options_.screenshotFrame) {
    // With overlays (the debug panel) the picture is what the window shows; else the frame.
    PixelBuffer shot;
    if (afterPresent) {
      renderer_->Present(window_->width(), window_->height());
      afterPresent();
      shot = renderer_->ReadWindowPixels(window_->width(), window_->height());
    } else {
      shot = renderer_->ReadPixels();
    }
    if (shot.WritePng(options_.screenshotPath)) {
      Debug::Log("Screenshot written to " + options_.screenshotPath);
    } else {
      Debug::LogError("Cannot write the screenshot " + options_.screenshotPath);
      engine_->RequestQuit(1);
    }
    return false;
  }
  renderer_->Present(window_->width(), window_->height());
  if (afterPresent) afterPresent();
  window_->SwapBuffers();
  if (options_.maxFrames > 0 && frames_ >= options_.maxFrames) return false;
  return !closeRequested_ && !engine_->quitRequested();
}

PixelBuffer GameHost::RenderFrame(double dt) {
  PumpEvents();
  renderer_->SetWindowSize(window_->width(), window_->height());
  engine_->Frame(dt);
  ++frames_;
  return renderer_->ReadPixels();
}

int GameHost::Run() {
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  bool running = true;
  while (running) {
    auto now = Clock::now();
    double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    // The first frame and frames after a stall count as one ordinary frame.
    if (dt <= 0 || frames_ == 0) dt = 1.0 / 60.0;
    running = Step(dt);
    // Vsync does not pace every display (a virtual one, for instance); keep to the target rate.
    if (engine_->targetFrameRate > 0 && options_.screenshotPath.empty()) {
      double budget = 1.0 / engine_->targetFrameRate;
      double spent = std::chrono::duration<double>(Clock::now() - now).count();
      // The delay is cut to whole milliseconds: at 60 frames per second with 5.2 ms spent, about
      // 11.47 ms remain and it sleeps 11.
      if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
    }
  }
  return engine_->exitCode();
}

}  // namespace engine
