/*
 * Translates each SDL event into calls on Input, converting SDL's window coordinates to drawable
 * pixels and its key codes to the engine's. Nothing is stored between calls: Handle works only
 * from the event and the sizes passed with it. Events without a mapping are dropped.
 */
#include "engine/input/sdl_input.h"

#include <SDL.h>

#include "engine/input/input.h"

namespace engine {
namespace {

// Letters, digits and F1 to F12 are mapped by offset, so KeyCode must keep these runs in SDL's
// order: SDLK_c is 2 past SDLK_a and becomes KeyCode::A + 2. Unlisted keys give None, which Handle
// ignores.
KeyCode ToKeyCode(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    default: return KeyCode::None;
  }
}

}  // namespace

void SdlInput::Handle(const SDL_Event& e, int dw, int dh, int ww, int wh) {
  // With an 800x600 window on a 1600x1200 surface both factors are 2, so the point (100, 100)
  // becomes (200, 1000). A window size of zero falls back to 1 to avoid the division.
  float sx = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
  float sy = wh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1.0f;
  // SDL counts from the top-left corner; the game's screen space starts bottom-left.
  auto toScreen = [&](float x, float y) { return Vector2(x * sx, static_cast<float>(dh) - y * sy); };
  switch (e.type) {
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // touches arrive as finger events
      Input::InjectPointerPosition(toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      // Left is 0 and right is 1; every other button, the middle one included, counts as 2.
      int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
      // The event carries its own position, so a click is placed correctly even without a motion
      // event before it.
      Input::InjectPointerPosition(toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      Input::InjectMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN);
      break;
    }
    case SDL_MOUSEWHEEL:
      Input::InjectScroll({static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)});
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger coordinates are normalised to the window.
      Vector2 p{e.tfinger.x * static_cast<float>(dw), (1.0f - e.tfinger.y) * static_cast<float>(dh)};
      TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                         : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                  : TouchPhase::Moved;
      Input::InjectTouch(static_cast<int>(e.tfinger.fingerId), phase, p);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // A held key keeps sending key-down events; only the first is a real change.
      if (e.key.repeat) break;
      if (KeyCode k = ToKeyCode(e.key.keysym.sym); k != KeyCode::None) Input::InjectKey(k, e.type == SDL_KEYDOWN);
      break;
    case SDL_WINDOWEVENT:
      // Releases made while another window has the focus do not arrive here, so held keys would
      // otherwise stay down.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Input::ResetInputAxes();
      break;
    default: break;
  }
}

}  // namespace engine
