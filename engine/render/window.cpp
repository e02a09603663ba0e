/*
 * Opens an SDL window with an OpenGL context and reports failures as text instead of throwing.
 * Open() works in a fixed order: choose a driver, start SDL video, request context attributes,
 * create the window, create the context, then check its version. The context it creates stays
 * current, and the later GL calls depend on that.
 */
#include "engine/render/window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>

#include "engine/core/application.h"

namespace engine {
namespace {

const char* const Hint = " Run with --headless, or under a virtual display: xvfb-run -a -s \"-screen 0 1280x720x24\" <command>.";

// SDL silently falls back to its off-screen driver without a display, which would make a
// "window" nobody can see; pick the driver from the environment instead.
const char* ChooseVideoDriver() {
  // An explicit choice wins, then X11, then Wayland. A variable that is set but empty counts as
  // unset.
  if (const char* forced = std::getenv("SDL_VIDEODRIVER"); forced && *forced) return forced;
  if (const char* d = std::getenv("DISPLAY"); d && *d) return "x11";
  if (const char* w = std::getenv("WAYLAND_DISPLAY"); w && *w) return "wayland";
  return nullptr;
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
  const char* driver = ChooseVideoDriver();
  if (!driver) {
    error = std::string("No display found (DISPLAY and WAYLAND_DISPLAY are unset).") + Hint;
    return nullptr;
  }
  // SDL reads this hint while starting video, so it must be set before the call below.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("Cannot open the display (") + driver + "): " + SDL_GetError() + "." + Hint;
    return nullptr;
  }
  // These must be set before the window is created, because they influence the pixel format it
  // gets.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  // The constructor is private, so make_unique cannot be used.
  std::unique_ptr<Window> w(new Window());
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                options.height, flags);
  if (!w->window_) {
    error = std::string("Cannot create a window: ") + SDL_GetError() + "." + Hint;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  // The version is major * 10 + minor, so 3.3 reads as 33. It can be queried only with a current
  // context, so the null test comes first.
  if (!w->context_ || epoxy_gl_version() < 33) {
    error = std::string("OpenGL 3.3 core is not available: ") + (w->context_ ? "version too old" : SDL_GetError()) +
            "." + Hint;
    // Returning destroys the window object, whose destructor releases the window and any context.
    return nullptr;
  }
  // The result is ignored: vsync is a request, and a driver that refuses it does not stop the
  // window from opening.
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // glGetString can return null, which a std::string must not be built from.
  w->glVersion_ = version ? version : "";
  Application::SetGraphicsDevice(renderer ? renderer : "", w->glVersion_, 0);
  return w;
}

Window::~Window() {
  // The context goes before the window it was made for, and both go before video shuts down.
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Window::width() const {
  int w = 0, h = 0;
  // With high DPI allowed this can exceed the requested size: 1280 wide at a display scale of 2
  // gives 2560 pixels.
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}
int Window::height() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}
void Window::SwapBuffers() { SDL_GL_SwapWindow(window_); }
bool Window::PollEvent(SDL_Event& event) { return SDL_PollEvent(&event) != 0; }

}  // namespace engine
