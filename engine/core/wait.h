#pragma once
// Waits that coroutines and tasks can co_await. Every wait lasts at least until the next frame's
// coroutine phase, except a WaitUntil/WaitWhile whose condition already holds. Waits in scaled
// time stretch with Time::timeScale; realtime waits do not. A wait with a cancelled token
// resumes by throwing OperationCanceledException.
#include <coroutine>
#include <functional>
#include <memory>

#include "engine/core/cancellation.h"

namespace engine {

namespace detail {
enum class WaitKind { NextFrame, ScaledTime, RealTime, Until, EndOfFrame, FixedUpdate };

struct WaitNode {
  std::coroutine_handle<> handle;
  WaitKind kind = WaitKind::NextFrame;
  double until = 0;              // for timed waits: the Time::time / realtime to reach
  std::function<bool()> condition;  // for Until: resume when it returns true
  int64_t registeredFrame = 0;
  CancellationToken token;
  std::shared_ptr<const bool> stopped;  // set when the owning coroutine was stopped
  bool abandoned = false;     // the awaiting frame was destroyed
  bool cancelled = false;     // resumed because the token was cancelled
};

// Registers a node with the current engine's scheduler; throws when no engine runs.
void ScheduleWait(const std::shared_ptr<WaitNode>& node);
std::shared_ptr<const bool> StopFlagOf(void* promiseAddress, bool isCoroutine);

template <class P>
concept CoroutinePromise = requires(P p) { p.stopFlag; };
}  // namespace detail

class WaitAwaiter {
 public:
  WaitAwaiter(detail::WaitKind kind, double amount, CancellationToken token = {},
              std::function<bool()> condition = nullptr);
  WaitAwaiter(WaitAwaiter&& other) noexcept = default;
  WaitAwaiter& operator=(WaitAwaiter&&) = delete;
  ~WaitAwaiter();

  bool await_ready() const;
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    if constexpr (detail::CoroutinePromise<P>) node_->stopped = h.promise().stopFlag;
    Suspend(h);
  }
  void await_resume() const;

 private:
  void Suspend(std::coroutine_handle<> h);
  std::shared_ptr<detail::WaitNode> node_;
  double amount_;
};

// Coroutine-style waits.
struct WaitForSeconds : WaitAwaiter {
  explicit WaitForSeconds(float seconds) : WaitAwaiter(detail::WaitKind::ScaledTime, seconds) {}
};
struct WaitForSecondsRealtime : WaitAwaiter {
  explicit WaitForSecondsRealtime(float seconds) : WaitAwaiter(detail::WaitKind::RealTime, seconds) {}
};
struct WaitForEndOfFrame : WaitAwaiter {
  WaitForEndOfFrame() : WaitAwaiter(detail::WaitKind::EndOfFrame, 0) {}
};
struct WaitForFixedUpdate : WaitAwaiter {
  WaitForFixedUpdate() : WaitAwaiter(detail::WaitKind::FixedUpdate, 0) {}
};
struct NextFrame : WaitAwaiter {
  explicit NextFrame(CancellationToken token = {}) : WaitAwaiter(detail::WaitKind::NextFrame, 0, token) {}
};
struct WaitUntil : WaitAwaiter {
  explicit WaitUntil(std::function<bool()> condition, CancellationToken token = {})
      : WaitAwaiter(detail::WaitKind::Until, 0, token, std::move(condition)) {}
};
struct WaitWhile : WaitAwaiter {
  explicit WaitWhile(std::function<bool()> condition, CancellationToken token = {})
      : WaitAwaiter(detail::WaitKind::Until, 0, token,
                    [c = std::move(condition)] { return !c(); }) {}
};

// Task-style waits, in milliseconds.
struct Delay : WaitAwaiter {
  explicit Delay(int milliseconds, CancellationToken token = {})
      : WaitAwaiter(detail::WaitKind::ScaledTime, milliseconds / 1000.0, token) {}
};
struct DelayRealtime : WaitAwaiter {
  explicit DelayRealtime(int milliseconds, CancellationToken token = {})
      : WaitAwaiter(detail::WaitKind::RealTime, milliseconds / 1000.0, token) {}
};

}  // namespace engine
