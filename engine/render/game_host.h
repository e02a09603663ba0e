#pragma once
// Runs an engine in a window: SDL events → input, engine frame (the pipeline draws through the
// OpenGL backend), present, swap. Also the off-screen mode tests use to render frames into
// pictures without showing a window.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/event.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/window.h"

namespace engine {

class Engine;

struct GameHostOptions {
  WindowOptions window;
  // When set, the frame `screenshotFrame` is saved as PNG and the host stops.
  std::string screenshotPath;
  int screenshotFrame = 5;
  // Stops after this many frames (0: run until quit).
  int maxFrames = 0;
};

class GameHost {
 public:
  // Null with `error` set when no window can be opened.
  static std::unique_ptr<GameHost> Create(Engine& engine, const GameHostOptions& options, std::string& error);
  ~GameHost();

  // Runs until the window closes or the engine asks to quit; returns the exit code.
  int Run();
  // One frame of `dt` seconds; false once the host should stop.
  bool Step(double dt);
  // Renders one frame of `dt` and returns it, without presenting.
  PixelBuffer RenderFrame(double dt = 1.0 / 60.0);

  Window& window() { return *window_; }
  GlRenderer& renderer() { return *renderer_; }
  // Raw SDL events (as const SDL_Event*), before the input system sees them; a handler returns
  // true to keep an event from the game (the debug panel does while it has focus).
  std::function<bool(const void* sdlEvent)> eventFilter;
  // Runs after the frame reached the window, before the swap (debug overlays).
  std::function<void()> afterPresent;

 private:
  GameHost() = default;
  void PumpEvents();
  Engine* engine_ = nullptr;
  GameHostOptions options_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<GlRenderer> renderer_;
  bool closeRequested_ = false;
  int frames_ = 0;
};

}  // namespace engine
