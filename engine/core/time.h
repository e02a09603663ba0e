#pragma once
// Frame time of the running engine. Game time is scaled by timeScale; fixed steps are exactly
// 1/60 s of scaled time.
#include <cstdint>

namespace engine {

class Time {
 public:
  static constexpr float fixedDeltaTime = 1.0f / 60.0f;
  // Scaled time at the start of this frame (inside a fixed step: the fixed time).
  static float time();
  static double timeAsDouble();
  static float deltaTime();         // scaled; inside a fixed step: fixedDeltaTime
  static float unscaledTime();
  static float unscaledDeltaTime();
  static float fixedTime();
  static float realtimeSinceStartup();
  static double realtimeSinceStartupAsDouble();
  static int64_t frameCount();
  static float timeScale();
  static void SetTimeScale(float scale);  // negative values are clamped to 0
  static bool inFixedTimeStep();
  // Game time at the start of the running engine's latest frame (0 before its first), readable
  // from any thread: the log stamps lines from the service's threads with it too.
  static double timeOnAnyThread();
  // The longest frame the loop accounts for; longer frames are cut so fixed steps cannot pile up.
  static constexpr float maximumDeltaTime = 1.0f / 3.0f;
};

}  // namespace engine
