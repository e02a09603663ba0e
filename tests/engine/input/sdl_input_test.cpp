#include "engine/input/sdl_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/input/input.h"

using namespace engine;

// Events are built by hand, so no video subsystem is needed.
TEST(SdlInputTest, MouseAndFingersArriveInBottomLeftPixels) {
  HeadlessRunner runner;
  // A 640x360 window whose drawable is twice as large (a high-density screen).
  auto feed = [](SDL_Event e) { SdlInput::Handle(e, 1280, 720, 640, 360); };
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = 100;
  down.button.y = 60;
  feed(down);
  runner.Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Vector2(Input::mousePosition()), Vector2(200, 720 - 120));

  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_t;
  feed(key);
  key.key.repeat = 1;  // auto-repeat is not a new press
  feed(key);
  runner.Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::T));
  key.type = SDL_KEYUP;
  key.key.repeat = 0;
  feed(key);
  runner.Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::T));

  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  feed(focus);
  runner.Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0)) << "losing focus releases what was held";
  EXPECT_FALSE(Input::anyKey());

  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 42;
  finger.tfinger.x = 0.25f;
  finger.tfinger.y = 0.75f;
  feed(finger);
  // The mouse event SDL synthesises from the touch is ignored.
  SDL_Event synthetic = down;
  synthetic.button.which = SDL_TOUCH_MOUSEID;
  synthetic.button.x = 600;
  feed(synthetic);
  runner.Frame();
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Vector2(Input::mousePosition()), Vector2(320, 180));
}
