/*
 * A source and the tokens it hands out share one state object, a flag plus a list of callbacks, so
 * a token still works after its source is gone. Cancel sets the flag and then runs the callbacks
 * in registration order on the calling thread. Nothing here locks, so a source and its tokens must
 * not be used from several threads at once.
 */
#pragma once
// Cooperative cancellation for tasks: a source cancels, tokens observe.
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace engine {

class OperationCanceledException : public std::runtime_error {
 public:
  OperationCanceledException() : std::runtime_error("The operation was canceled.") {}
};

namespace detail {
struct CancellationState {
  bool cancelled = false;
  std::vector<std::function<void()>> callbacks;
};
}  // namespace detail

class CancellationToken {
 public:
  CancellationToken() = default;  // never cancelled
  static CancellationToken None() { return {}; }
  bool CanBeCanceled() const { return state_ != nullptr; }
  bool IsCancellationRequested() const { return state_ && state_->cancelled; }
  void ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw OperationCanceledException();
  }
  // Runs the callback on cancellation (at once if already cancelled).
  void Register(std::function<void()> callback) const;

 private:
  friend class CancellationTokenSource;
  explicit CancellationToken(std::shared_ptr<detail::CancellationState> s) : state_(std::move(s)) {}
  std::shared_ptr<detail::CancellationState> state_;
};

class CancellationTokenSource {
 public:
  CancellationTokenSource() : state_(std::make_shared<detail::CancellationState>()) {}
  CancellationToken Token() const { return CancellationToken(state_); }
  bool IsCancellationRequested() const { return state_->cancelled; }
  void Cancel();
  // A source that is cancelled when any of the tokens is.
  static std::shared_ptr<CancellationTokenSource> CreateLinked(const CancellationToken& a,
                                                               const CancellationToken& b);

 private:
  std::shared_ptr<detail::CancellationState> state_;
};

inline void CancellationToken::Register(std::function<void()> callback) const {
  if (!state_) return;
  if (state_->cancelled) {
    callback();
    return;
  }
  // There is no way to unregister: the callback and whatever it captures live until cancellation
  // or until the state itself is freed.
  state_->callbacks.push_back(std::move(callback));
}

inline void CancellationTokenSource::Cancel() {
  if (state_->cancelled) return;
  state_->cancelled = true;
  // The list is moved out before the loop, so a callback may call Register or Cancel again. The
  // flag is already set, so the first runs its callback at once and the second returns.
  auto callbacks = std::move(state_->callbacks);
  state_->callbacks.clear();
  for (auto& c : callbacks) c();
}

inline std::shared_ptr<CancellationTokenSource> CancellationTokenSource::CreateLinked(
    const CancellationToken& a, const CancellationToken& b) {
  auto linked = std::make_shared<CancellationTokenSource>();
  // The parents' states keep this callback, and a strong pointer in it would keep the linked
  // source alive as long as they are. The caller must therefore hold the returned pointer for the
  // link to work.
  std::weak_ptr<CancellationTokenSource> weak = linked;
  auto cancel = [weak] {
    if (auto l = weak.lock()) l->Cancel();
  };
  a.Register(cancel);
  b.Register(cancel);
  return linked;
}

}  // namespace engine
