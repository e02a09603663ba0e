/*
 * Replaces drawing with a log and one flag: each call is recorded with its game time, and the Fade
 * coroutine then waits out the duration and runs the callback.
 */
#include "match/headless_screen_fader.h"

#include "engine/core/time.h"
#include "engine/core/wait.h"

namespace golf {

void HeadlessScreenFader::SetColorScreen(engine::Color c) {
  color = c;
  calls.push_back({"SetColorScreen", 0, engine::Time::timeAsDouble()});
}

void HeadlessScreenFader::FadeIn(float time, std::function<void()> onComplete) {
  calls.push_back({"FadeIn", time, engine::Time::timeAsDouble()});
  StartCoroutine(Fade(time, true, std::move(onComplete)));
}

void HeadlessScreenFader::FadeOut(float time, std::function<void()> onComplete) {
  calls.push_back({"FadeOut", time, engine::Time::timeAsDouble()});
  // Cleared at once rather than after the wait, since the screen starts to show as soon as the
  // cover lifts.
  covered = false;
  StartCoroutine(Fade(time, false, std::move(onComplete)));
}

engine::Coroutine HeadlessScreenFader::Fade(float time, bool cover, std::function<void()> onComplete) {
  co_await engine::WaitForSeconds(time);
  if (cover) covered = true;
  if (onComplete) onComplete();
}

}  // namespace golf
