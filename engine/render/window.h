#pragma once
// The game window: SDL2 with an OpenGL 3.3 core context (through libepoxy).
#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace engine {

struct WindowOptions {
  std::string title = "Golf";
  int width = 1280;   // landscape by default
  int height = 720;
  bool resizable = true;
  bool hidden = false;  // for off-screen rendering
  bool vsync = true;
};

class Window {
 public:
  // Null with `error` set when no display or no OpenGL 3.3 is available.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Drawable size in pixels.
  int width() const;
  int height() const;
  void SwapBuffers();
  // Next pending event; false when none is left.
  bool PollEvent(SDL_Event& event);
  SDL_Window* sdlWindow() const { return window_; }
  void* glContext() const { return context_; }
  const std::string& glVersion() const { return glVersion_; }

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::string glVersion_;
};

}  // namespace engine
