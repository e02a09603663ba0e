#pragma once
// Feeds SDL's mouse, touch and keyboard events into Input.
union SDL_Event;

namespace engine {

class SdlInput {
 public:
  // drawableWidth/Height: the drawing surface in pixels; windowWidth/Height: SDL's window
  // coordinates (they differ on high-density screens).
  static void Handle(const SDL_Event& event, int drawableWidth, int drawableHeight, int windowWidth,
                     int windowHeight);
};

}  // namespace engine
