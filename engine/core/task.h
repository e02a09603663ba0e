#pragma once
// Tasks: eagerly started C++20 coroutines that return a value, continued on the main thread.
// Errors are exceptions that travel through co_await. A task whose exception nobody awaited
// is logged as an error when its last handle goes away. A task still suspended when its engine
// ends is destroyed with it (see Engine::~Engine): its locals unwind, and nothing resumes it.
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/wait.h"

namespace engine {

namespace detail {
void LogUnobservedTaskException(const std::exception_ptr& e);

// Someone waiting to be resumed. A component's coroutine may be stopped (and its frame freed)
// while it waits, so it carries its stop flag and is skipped once that is set.
struct Continuation {
  std::coroutine_handle<> handle;
  std::shared_ptr<const bool> stopped;
  bool Alive() const { return !stopped || !*stopped; }
};
template <class P>
concept TaskFramePromise = requires(P p) { p.FrameDestroyedFlag(); };
template <class P>
Continuation ContinuationOf(std::coroutine_handle<P> h) {
  if constexpr (!std::is_void_v<P>) {
    if constexpr (CoroutinePromise<P>) return {h, h.promise().stopFlag};
    if constexpr (TaskFramePromise<P>) return {h, h.promise().FrameDestroyedFlag()};
  }
  return {h, nullptr};
}

// The task frames started while one engine ran. A suspended frame is owned by nothing but what it
// awaits (a reply, a dialog's answer), which the frame itself holds; when that never completes,
// only the engine's end can free the frame.
class TaskFrameList {
 public:
  struct Link {
    Link* prev = nullptr;
    Link* next = nullptr;
    std::coroutine_handle<> frame;
    bool* frameDestroyed = nullptr;
    Link() = default;
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;
    ~Link() { Unlink(); }
    void Unlink() noexcept {
      if (!next) return;
      prev->next = next;
      next->prev = prev;
      prev = next = nullptr;
    }
  };
  TaskFrameList() { head_.prev = head_.next = &head_; }
  TaskFrameList(const TaskFrameList&) = delete;
  TaskFrameList& operator=(const TaskFrameList&) = delete;
  ~TaskFrameList() { DestroyAll(); }
  void Add(Link& link) noexcept {
    link.prev = head_.prev;
    link.next = &head_;
    head_.prev->next = &link;
    head_.prev = &link;
  }
  bool empty() const { return head_.next == &head_; }
  // Destroys every frame still listed. All are marked first, so that nothing a frame's locals do
  // while they unwind (completing a source, releasing a semaphore) resumes another of them.
  void DestroyAll();

 private:
  Link head_;
};
// Lists the frame with the current engine; a task started with no engine running is not listed.
void TrackTaskFrame(TaskFrameList::Link& link) noexcept;

struct TaskStateBase {
  bool done = false;
  bool observed = false;
  bool frameDestroyed = false;  // the task's frame was destroyed before it finished
  std::exception_ptr exception;
  std::vector<Continuation> continuations;
  ~TaskStateBase() {
    if (exception && !observed) LogUnobservedTaskException(exception);
  }
  // Resumes every waiter but the last, which is returned for symmetric transfer.
  std::coroutine_handle<> Complete() {
    done = true;
    auto waiters = std::move(continuations);
    continuations.clear();
    for (size_t i = 0; i + 1 < waiters.size(); ++i) {
      if (waiters[i].Alive()) waiters[i].handle.resume();
    }
    if (waiters.empty() || !waiters.back().Alive()) return std::noop_coroutine();
    return waiters.back().handle;
  }
};
template <class T>
struct TaskState : TaskStateBase {
  std::optional<T> value;
};
template <>
struct TaskState<void> : TaskStateBase {};

template <class T, class Promise>
struct TaskPromiseBase {
  std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
  TaskFrameList::Link link;
  std::suspend_never initial_suspend() noexcept {
    link.frame = std::coroutine_handle<Promise>::from_promise(static_cast<Promise&>(*this));
    link.frameDestroyed = &state->frameDestroyed;
    TrackTaskFrame(link);
    return {};
  }
  // Set once the frame is destroyed unfinished, so whatever it awaited skips it.
  std::shared_ptr<const bool> FrameDestroyedFlag() const { return {state, &state->frameDestroyed}; }
  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> h) noexcept {
      auto s = h.promise().state;  // keep the state: destroying the frame drops the promise's copy
      h.destroy();
      return s->Complete();
    }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void unhandled_exception() { state->exception = std::current_exception(); }
};
}  // namespace detail

template <class T = void>
class Task;

template <class T>
class TaskCompletionSource;

template <class T>
class Task {
 public:
  struct promise_type : detail::TaskPromiseBase<T, promise_type> {
    Task get_return_object() { return Task(this->state); }
    template <class U>
    void return_value(U&& v) {
      this->state->value.emplace(std::forward<U>(v));
    }
  };

  Task() = default;
  bool valid() const { return state_ != nullptr; }
  bool IsCompleted() const { return state_ && state_->done; }
  bool IsFaulted() const { return state_ && state_->done && state_->exception; }
  // The result of a completed task; rethrows its exception.
  T& Result() const {
    Check();
    state_->observed = true;
    if (state_->exception) std::rethrow_exception(state_->exception);
    return *state_->value;
  }
  // Marks the task as fire-and-forget; its exceptions are still logged.
  void Forget() const {}

  bool await_ready() const noexcept { return !state_ || state_->done; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) const {
    state_->continuations.push_back(detail::ContinuationOf(h));
  }
  // Several may await one task (a shared fetch): each gets its own copy of the result.
  T await_resume() const {
    if constexpr (std::is_copy_constructible_v<T>) {
      return Result();
    } else {
      return std::move(Result());
    }
  }

 private:
  friend class TaskCompletionSource<T>;
  explicit Task(std::shared_ptr<detail::TaskState<T>> s) : state_(std::move(s)) {}
  void Check() const {
    if (!state_ || !state_->done) throw std::logic_error("Task result read before completion");
  }
  std::shared_ptr<detail::TaskState<T>> state_;
};

template <>
class Task<void> {
 public:
  struct promise_type : detail::TaskPromiseBase<void, promise_type> {
    Task get_return_object() { return Task(this->state); }
    void return_void() {}
  };

  Task() = default;
  static Task CompletedTask();
  bool valid() const { return state_ != nullptr; }
  bool IsCompleted() const { return state_ && state_->done; }
  bool IsFaulted() const { return state_ && state_->done && state_->exception; }
  void Result() const {
    if (!state_ || !state_->done) throw std::logic_error("Task result read before completion");
    state_->observed = true;
    if (state_->exception) std::rethrow_exception(state_->exception);
  }
  void Forget() const {}

  bool await_ready() const noexcept { return !state_ || state_->done; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) const {
    state_->continuations.push_back(detail::ContinuationOf(h));
  }
  void await_resume() const { Result(); }

 private:
  friend class TaskCompletionSource<void>;
  explicit Task(std::shared_ptr<detail::TaskState<void>> s) : state_(std::move(s)) {}
  std::shared_ptr<detail::TaskState<void>> state_;
};

// A task completed from outside a coroutine (a network reply, a user's choice in a dialog).
// Completing resumes the awaiting code at once, on the calling (main) thread.
template <class T>
class TaskCompletionSource {
 public:
  TaskCompletionSource() : state_(std::make_shared<detail::TaskState<T>>()) {}
  Task<T> GetTask() const { return Task<T>(state_); }
  bool IsCompleted() const { return state_->done; }
  template <class U>
  bool TrySetResult(U&& v) {
    if (state_->done) return false;
    state_->value.emplace(std::forward<U>(v));
    state_->Complete().resume();
    return true;
  }
  bool TrySetException(std::exception_ptr e) {
    if (state_->done) return false;
    state_->exception = std::move(e);
    state_->Complete().resume();
    return true;
  }
  bool TrySetCanceled() { return TrySetException(std::make_exception_ptr(OperationCanceledException())); }

 private:
  std::shared_ptr<detail::TaskState<T>> state_;
};

template <>
class TaskCompletionSource<void> {
 public:
  TaskCompletionSource() : state_(std::make_shared<detail::TaskState<void>>()) {}
  Task<void> GetTask() const { return Task<void>(state_); }
  bool IsCompleted() const { return state_->done; }
  bool TrySetResult() {
    if (state_->done) return false;
    state_->Complete().resume();
    return true;
  }
  bool TrySetException(std::exception_ptr e) {
    if (state_->done) return false;
    state_->exception = std::move(e);
    state_->Complete().resume();
    return true;
  }
  bool TrySetCanceled() { return TrySetException(std::make_exception_ptr(OperationCanceledException())); }

 private:
  std::shared_ptr<detail::TaskState<void>> state_;
};

inline Task<void> Task<void>::CompletedTask() {
  TaskCompletionSource<void> tcs;
  tcs.TrySetResult();
  return tcs.GetTask();
}

// Waits for every task; results in the order given. The first failure (in that order) is thrown
// after all have ended.
template <class T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
  std::vector<T> results;
  results.reserve(tasks.size());
  std::exception_ptr first;
  for (auto& t : tasks) {
    try {
      results.push_back(co_await t);
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  if (first) std::rethrow_exception(first);
  co_return results;
}
Task<void> WhenAll(std::vector<Task<void>> tasks);

// At most `count` holders at once; waiters are let in in the order they asked.
class AsyncSemaphore {
 public:
  explicit AsyncSemaphore(int count) : count_(count) {}
  AsyncSemaphore(const AsyncSemaphore&) = delete;
  AsyncSemaphore& operator=(const AsyncSemaphore&) = delete;

  struct Awaiter {
    AsyncSemaphore& s;
    bool await_ready() {
      if (s.count_ > 0) {
        --s.count_;
        return true;
      }
      return false;
    }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
      s.waiters_.push_back(detail::ContinuationOf(h));
    }
    void await_resume() {}
  };
  Awaiter WaitAsync() { return Awaiter{*this}; }
  // Lets the next waiter in (it continues at once) or frees a slot.
  void Release();
  int CurrentCount() const { return count_; }
  size_t WaitingCount() const { return waiters_.size(); }

 private:
  int count_;
  std::vector<detail::Continuation> waiters_;
};

}  // namespace engine
