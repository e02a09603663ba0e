#pragma once
// The size of the game's drawing surface in pixels; the window keeps it current, headless runs
// use 1280x720 unless a test sets another size.
namespace engine {

class Screen {
 public:
  static int width();
  static int height();
  static void SetResolution(int width, int height);
  static float dpi();
};

}  // namespace engine
