#pragma once
// Coroutines started on a component (Component::StartCoroutine). They run on the main thread,
// resume in the frame's coroutine phase and stop when their component is disabled or destroyed.
// A coroutine may co_await another Coroutine: the inner one starts at once and the outer one
// continues when it ends.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/wait.h"

namespace engine {

class Coroutine {
 public:
  struct promise_type {
    std::coroutine_handle<> continuation;
    std::shared_ptr<bool> stopFlag = std::make_shared<bool>(false);
    std::exception_ptr exception;
    bool finished = false;
    std::function<void()> onFinished;  // set on top-level routines by their component

    Coroutine get_return_object() { return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto& p = h.promise();
        p.finished = true;
        if (p.continuation) return p.continuation;
        if (p.onFinished) p.onFinished();
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { exception = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Coroutine() = default;
  explicit Coroutine(Handle h) : h_(h) {}
  Coroutine(Coroutine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Coroutine& operator=(Coroutine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Coroutine() {
    if (h_) h_.destroy();
  }

  bool done() const { return !h_ || h_.promise().finished; }
  Handle handle() const { return h_; }

  // Awaiting a nested coroutine: it shares the outer one's stop flag and starts at once.
  bool await_ready() const noexcept { return done(); }
  template <class P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> outer) {
    h_.promise().continuation = outer;
    if constexpr (detail::CoroutinePromise<P>) h_.promise().stopFlag = outer.promise().stopFlag;
    return h_;
  }
  void await_resume() {
    if (h_ && h_.promise().exception) std::rethrow_exception(h_.promise().exception);
  }

 private:
  Handle h_;
};

// A top-level coroutine owned by its component.
class CoroutineRunner {
 public:
  CoroutineRunner(uint64_t id, Coroutine routine) : id_(id), routine_(std::move(routine)) {}
  // Whatever still holds the routine (a task it awaited) must see it as stopped once its frame goes.
  ~CoroutineRunner() {
    if (routine_.handle()) Stop();
  }
  CoroutineRunner(const CoroutineRunner&) = delete;
  CoroutineRunner& operator=(const CoroutineRunner&) = delete;
  uint64_t id() const { return id_; }
  bool finished() const { return routine_.done(); }
  bool stopped() const { return *routine_.handle().promise().stopFlag; }
  void Stop() { *routine_.handle().promise().stopFlag = true; }
  // Runs until the first wait; logs an exception that escapes the routine.
  void Begin();
  // Logs the exception of a routine that ended with one, once.
  void ReportFailure();

 private:
  uint64_t id_;
  Coroutine routine_;
  bool reported_ = false;
};

}  // namespace engine
