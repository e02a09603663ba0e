/*
 * Implements the awaiter behind the waits: a shared node describes what to wait for, Suspend
 * stamps it and hands it to the engine's scheduler, and await_resume turns a cancellation into an
 * exception.
 */
#include "engine/core/wait.h"

#include "engine/core/engine_internals.h"

namespace engine {

namespace detail {
void ScheduleWait(const std::shared_ptr<WaitNode>& node) { Internals().scheduler.Add(node); }
}  // namespace detail

WaitAwaiter::WaitAwaiter(detail::WaitKind kind, double amount, CancellationToken token,
                         std::function<bool()> condition)
    : node_(std::make_shared<detail::WaitNode>()), amount_(amount) {
  node_->kind = kind;
  node_->token = std::move(token);
  node_->condition = std::move(condition);
}

// A moved-from awaiter has no node, so only the last owner sets the flag.
WaitAwaiter::~WaitAwaiter() {
  if (node_) node_->abandoned = true;
}

bool WaitAwaiter::await_ready() const {
  // Checked before the condition, so a cancelled token wins and the throw comes without
  // suspending.
  if (node_->token.IsCancellationRequested()) {
    node_->cancelled = true;
    return true;
  }
  return node_->kind == detail::WaitKind::Until && node_->condition();
}

void WaitAwaiter::Suspend(std::coroutine_handle<> h) {
  auto& in = Internals();
  node_->handle = h;
  node_->registeredFrame = in.time.frameCount;
  if (node_->kind == detail::WaitKind::ScaledTime) {
    // Inside a fixed step the deadline counts on the fixed clock: 0.5 s from fixedTime 2.0 gives
    // 2.5.
    node_->until = (in.time.inFixedStep ? in.time.fixedTime : in.time.time) + amount_;
  } else if (node_->kind == detail::WaitKind::RealTime) {
    node_->until = in.time.realtime + amount_;
  }
  in.scheduler.Add(node_);
}

void WaitAwaiter::await_resume() const {
  if (node_->cancelled) throw OperationCanceledException();
}

}  // namespace engine
