#pragma once
// What the tests that draw real pictures share: a hidden window of a given size with the screen
// set to it, and a probe of a picture's brightness around a point.
#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/render/game_host.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/screen.h"

namespace golf::testing {

// Null, with the reason in `error`, where no display or OpenGL 3.3 is at hand.
inline std::unique_ptr<engine::GameHost> CreatePictureHost(engine::Engine& engine, int width, int height,
                                                           std::string& error) {
  engine::GameHostOptions options;
  options.window.width = width;
  options.window.height = height;
  options.window.hidden = true;
  options.window.vsync = false;
  auto host = engine::GameHost::Create(engine, options, error);
  if (host) engine::Screen::SetResolution(width, height);
  return host;
}

// The brightest channel minimum in a square of `half` pixels around a screen point (y from the
// bottom): how white the picture gets there.
inline float BrightestNear(const engine::PixelBuffer& img, engine::Vector2 at, int half) {
  float best = 0;
  for (int y = static_cast<int>(at.y) - half; y <= static_cast<int>(at.y) + half; ++y) {
    for (int x = static_cast<int>(at.x) - half; x <= static_cast<int>(at.x) + half; ++x) {
      if (x < 0 || y < 0 || x >= img.width || y >= img.height) continue;
      const engine::Color c = img.GetPixel(x, img.height - 1 - y);
      best = std::max(best, std::min({c.r, c.g, c.b}));
    }
  }
  return best;
}

}  // namespace golf::testing
