#pragma once
// The full-screen cover around scene and hole changes. The loading screen of the app owns the
// real one and gives it to the match; tests use HeadlessScreenFader.
#include <functional>

#include "engine/core/math.h"

namespace golf {

class IScreenFader {
 public:
  virtual ~IScreenFader() = default;
  virtual void SetColorScreen(engine::Color color) = 0;
  // Covers the screen over `time` seconds, then calls onComplete (if any).
  virtual void FadeIn(float time, std::function<void()> onComplete) = 0;
  // Reveals the screen over `time` seconds, then calls onComplete (if any).
  virtual void FadeOut(float time, std::function<void()> onComplete) = 0;
};

}  // namespace golf
