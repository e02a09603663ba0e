#pragma once
// A fader without pixels: the cover goes on and off in scaled game time, like the real one, and
// the calls are kept so a test can see when the screen was covered.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "match/screen_fader.h"

namespace golf {

class HeadlessScreenFader : public engine::Behaviour, public IScreenFader {
 public:
  struct Call {
    std::string what;  // "FadeIn", "FadeOut", "SetColorScreen"
    float time = 0;
    double at = 0;  // game time of the call
  };

  void SetColorScreen(engine::Color color) override;
  void FadeIn(float time, std::function<void()> onComplete) override;
  void FadeOut(float time, std::function<void()> onComplete) override;

  // True from the end of a FadeIn until the next FadeOut begins.
  bool IsCovered() const { return covered; }
  const std::vector<Call>& Calls() const { return calls; }
  engine::Color Color() const { return color; }

 private:
  engine::Coroutine Fade(float time, bool cover, std::function<void()> onComplete);

  std::vector<Call> calls;
  engine::Color color{0, 0, 0, 1};
  bool covered = false;
};

}  // namespace golf
