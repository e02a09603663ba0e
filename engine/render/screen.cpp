/*
 * Holds one surface size for the whole process, with each side kept at 1 or more, and a fixed dpi.
 */
#include "engine/render/screen.h"

#include <algorithm>

namespace engine {
namespace {
int screenWidth = 1280;
int screenHeight = 720;
}  // namespace

int Screen::width() { return screenWidth; }
int Screen::height() { return screenHeight; }
void Screen::SetResolution(int w, int h) {
  screenWidth = std::max(1, w);
  screenHeight = std::max(1, h);
}
float Screen::dpi() { return 96.0f; }

}  // namespace engine
