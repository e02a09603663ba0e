#pragma once
// The frame-rate counter of development builds: frames per second over the last ten frames, in
// green, yellow or red, and the longest of those frames in milliseconds. Other builds remove it.
#include <deque>

#include "engine/core/game_object.h"

namespace engine {
class Text;
}

namespace golf {

class Fps : public engine::Behaviour {
 public:
  static constexpr int SampleCount = 10;
  static constexpr int GoodFps = 50;
  static constexpr int PoorFps = 25;

  engine::Text* textFps = nullptr;
  engine::Text* textFrameTime = nullptr;

  // The unscaled time of one frame; Update passes the engine's.
  void AddSample(float frameSeconds);

  void Awake() override;
  void Update() override;

 private:
  std::deque<float> samples;
  int lastFps = -1;
  int lastMaxFrameTime = -1;
};

}  // namespace golf
