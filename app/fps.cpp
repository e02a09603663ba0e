/*
 * Keeps a sliding window of frame times and rewrites a label only when its whole number changes;
 * until the window is full, nothing is shown.
 */
#include "app/fps.h"

#include <algorithm>
#include <numeric>

#include "engine/core/application.h"
#include "engine/core/time.h"
#include "engine/ui/text.h"

namespace golf {

void Fps::Awake() {
  if (!engine::Application::isDevelopmentBuild()) engine::Destroy(&gameObject());
}

void Fps::Update() { AddSample(engine::Time::unscaledDeltaTime()); }

void Fps::AddSample(float frameSeconds) {
  samples.push_back(frameSeconds);
  if (static_cast<int>(samples.size()) < SampleCount) return;
  while (static_cast<int>(samples.size()) > SampleCount) samples.pop_front();

  const float total = std::accumulate(samples.begin(), samples.end(), 0.0f);
  // Ten frames of 0.03 s add up to 0.3 s, and 10 / 0.3 is cut to 33, shown in yellow. A total of
  // zero gives 0 instead of a division by zero.
  const int fps = total > 0 ? static_cast<int>(SampleCount / total) : 0;
  if (fps != lastFps && textFps) {
    textFps->text = std::to_string(fps);
    textFps->color = fps >= GoodFps ? engine::Color::Green() : fps < PoorFps ? engine::Color::Red() : engine::Color::Yellow();
  }
  lastFps = fps;

  const int maxMs = static_cast<int>(*std::max_element(samples.begin(), samples.end()) * 1000.0f);
  if (maxMs != lastMaxFrameTime && textFrameTime) textFrameTime->text = std::to_string(maxMs);
  lastMaxFrameTime = maxMs;
}

}  // namespace golf
