/*
 * Steps a headless engine by frames or seconds and checks how coroutines, tasks, semaphores and
 * completion sources suspend, resume and end. The small routines report through references to
 * locals of the test, so those locals must outlive them. Coroutines belong to a component and stop
 * with it, while a waiting task belongs to the engine it was started under and is unwound, not
 * resumed, when that engine ends. The last tests count both outcomes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/coroutine.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/task.h"
#include "engine/core/time.h"

using namespace engine;

namespace {
// Empty on purpose: the tests need just what Behaviour brings, such as starting coroutines and a
// token tied to its life.
struct Host : Behaviour {};

Coroutine WaitThenMark(float seconds, double& markedAt) {
  co_await WaitForSeconds(seconds);
  // Unscaled time is recorded so that a wait stretched by the time scale shows up as a later mark.
  markedAt = Time::unscaledTime();
}

Coroutine Inner(std::vector<std::string>& log) {
  log.push_back("inner start");
  co_await NextFrame();
  log.push_back("inner end");
}
Coroutine Outer(std::vector<std::string>& log) {
  log.push_back("outer start");
  co_await Inner(log);
  log.push_back("outer end");
}

// Counts before it waits, so it ticks once on starting and once more in each frame it is resumed.
Coroutine Forever(int& ticks) {
  for (;;) {
    ++ticks;
    co_await NextFrame();
  }
}

Task<int> DelayedValue(int ms, int value, CancellationToken token = {}) {
  co_await Delay(ms, token);
  co_return value;
}

Task<int> Sum(std::vector<std::string>& log) {
  // The second delay is created after the first has ended, so the two add up to 200 ms instead of
  // overlapping.
  int a = co_await DelayedValue(100, 2);
  log.push_back("a");
  int b = co_await DelayedValue(100, 3);
  log.push_back("b");
  co_return a + b;
}

Coroutine AwaitReply(Task<int> reply, int& seen) { seen = co_await reply; }

Coroutine TakeSlot(AsyncSemaphore& semaphore, int& entered) {
  co_await semaphore.WaitAsync();
  ++entered;
}

Task<void> Throws() {
  // Waiting first makes the exception arise in a later frame, when the caller already holds the
  // task.
  co_await NextFrame();
  throw std::runtime_error("boom");
}
}  // namespace

TEST(CoroutineTest, WaitForSecondsStretchesWithTimeScale) {
  HeadlessRunner runner;
  Time::SetTimeScale(0.1f);
  auto* host = GameObject::Create("h")->AddComponent<Host>();
  double scaledAt = -1, realAt = -1;
  host->StartCoroutine(WaitThenMark(1.0f, scaledAt));
  // A static function takes what it needs as parameters, so there is no closure that would have to
  // outlive the coroutine.
  struct Realtime {
    static Coroutine Run(double& at) {
      co_await WaitForSecondsRealtime(1.0f);
      at = Time::unscaledTime();
    }
  };
  host->StartCoroutine(Realtime::Run(realAt));
  // At scale 0.1 a scaled second lasts 10 real ones, so after 9.9 s the realtime wait is over and
  // the scaled one is not. The tolerance is one frame.
  runner.Advance(9.9);
  EXPECT_LT(scaledAt, 0);
  EXPECT_NEAR(realAt, 1.0, 1.0 / 60 + 1e-6);
  runner.Advance(0.2);
  EXPECT_NEAR(scaledAt, 10.0, 1.0 / 60 + 1e-6);
}

TEST(CoroutineTest, NestedCoroutinesRunInOrder) {
  HeadlessRunner runner;
  auto* host = GameObject::Create("h")->AddComponent<Host>();
  std::vector<std::string> log;
  host->StartCoroutine(Outer(log));
  // Starting runs the routine at once, through the nested one, up to the first wait.
  EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start"}));
  runner.Frame();
  // The end of the inner routine resumes the outer one in the same frame.
  EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer end"}));
  EXPECT_EQ(host->RunningCoroutineCount(), 0u);
}

TEST(CoroutineTest, StopsWhenDisabledOrDestroyedAndRefusesInactive) {
  HeadlessRunner runner;
  auto* go = GameObject::Create("h");
  auto* host = go->AddComponent<Host>();
  int ticks = 0;
  host->StartCoroutine(Forever(ticks));
  runner.Frames(3);
  // One tick at the start plus three frames.
  EXPECT_EQ(ticks, 4);
  host->SetEnabled(false);
  runner.Frames(3);
  EXPECT_EQ(ticks, 4);
  host->SetEnabled(true);
  ScopedLogCapture log;
  go->SetActive(false);
  // The refused routine must not run even its first step; a tick from it would spoil the final
  // count.
  EXPECT_FALSE(host->StartCoroutine(Forever(ticks)));
  EXPECT_TRUE(log->Contains(LogLevel::Error, "inactive"));
  go->SetActive(true);
  host->StartCoroutine(Forever(ticks));
  Destroy(go);
  runner.Frames(3);
  // 4 + 1 at the start + 1 in the frame = 6. A higher count would also show that enabling the host
  // had revived its stopped routine.
  EXPECT_EQ(ticks, 6);  // one frame ran before the end-of-frame destroy
}

TEST(CoroutineTest, StoppedRoutinesAreNotResumedByTasksOrSemaphoresTheyAwaited) {
  // Stopping frees the routine's frame at the end of the frame; a reply or a free slot that
  // arrives later must not run it.
  HeadlessRunner runner;
  TaskCompletionSource<int> kept, destroyedReply, disabledReply;
  // No free slot, so both routines queue up.
  AsyncSemaphore semaphore(0);
  auto* live = GameObject::Create("live")->AddComponent<Host>();
  auto* doomed = GameObject::Create("doomed")->AddComponent<Host>();
  auto* disabled = GameObject::Create("disabled")->AddComponent<Host>();
  int liveSeen = 0, doomedSeen = 0, disabledSeen = 0, doomedEntered = 0, liveEntered = 0;
  live->StartCoroutine(AwaitReply(kept.GetTask(), liveSeen));
  doomed->StartCoroutine(AwaitReply(destroyedReply.GetTask(), doomedSeen));
  doomed->StartCoroutine(TakeSlot(semaphore, doomedEntered));
  disabled->StartCoroutine(AwaitReply(disabledReply.GetTask(), disabledSeen));
  live->StartCoroutine(TakeSlot(semaphore, liveEntered));
  Destroy(&doomed->gameObject());
  disabled->SetEnabled(false);
  // Destroy takes effect at the end of the frame, so the replies below arrive after the routines
  // are gone.
  runner.Frame();

  destroyedReply.TrySetResult(1);
  disabledReply.TrySetResult(2);
  kept.TrySetResult(3);
  EXPECT_EQ(doomedSeen, 0);
  EXPECT_EQ(disabledSeen, 0);
  // Seen without another frame: setting the result runs the waiting routine on the spot.
  EXPECT_EQ(liveSeen, 3);

  semaphore.Release();  // the destroyed routine asked first; the live one gets the slot
  EXPECT_EQ(doomedEntered, 0);
  EXPECT_EQ(liveEntered, 1);
  // The slot goes straight to the waiter, so the count does not rise.
  EXPECT_EQ(semaphore.CurrentCount(), 0);
  EXPECT_EQ(semaphore.WaitingCount(), 0u);
}

TEST(TaskTest, EveryAwaiterOfOneTaskGetsTheWholeResult) {
  HeadlessRunner runner;
  TaskCompletionSource<std::string> reply;
  auto shared = reply.GetTask();
  auto read = [](Task<std::string> task) -> Task<std::string> { co_return co_await task; };
  auto first = read(shared);
  auto second = read(shared);
  // If one awaiter moved the result out instead of copying it, the others would find an emptied
  // string.
  reply.TrySetResult(std::string("a profile long enough to live on the heap"));
  EXPECT_EQ(first.Result(), "a profile long enough to live on the heap");
  EXPECT_EQ(second.Result(), "a profile long enough to live on the heap");
  EXPECT_EQ(shared.Result(), "a profile long enough to live on the heap");
}

TEST(TaskTest, DelaysChainAndStretchWithTimeScale) {
  HeadlessRunner runner;
  Time::SetTimeScale(0.1f);
  std::vector<std::string> log;
  auto t = Sum(log);
  EXPECT_FALSE(t.IsCompleted());
  // Each 100 ms delay lasts 1 s at scale 0.1: nothing at 0.95 s, "a" at 1.05 s, both at 2.05 s.
  runner.Advance(0.95);
  EXPECT_TRUE(log.empty());
  runner.Advance(0.1);
  EXPECT_EQ(log, (std::vector<std::string>{"a"}));
  runner.Advance(1.0);
  ASSERT_TRUE(t.IsCompleted());
  EXPECT_EQ(t.Result(), 5);
}

TEST(TaskTest, ExceptionsTravelThroughAwaitAndUnobservedOnesAreLogged) {
  HeadlessRunner runner;
  ScopedLogCapture log;
  struct Catcher {
    static Task<std::string> Run() {
      try {
        co_await Throws();
      } catch (const std::exception& e) {
        co_return std::string(e.what());
      }
      co_return std::string("none");
    }
  };
  auto caught = Catcher::Run();
  { Throws().Forget(); }
  runner.Frames(2);
  EXPECT_EQ(caught.Result(), "boom");
  // The single error comes from the forgotten task; the caught exception counts as observed.
  EXPECT_EQ(log->Count(LogLevel::Error), 1u);
  EXPECT_TRUE(log->Contains(LogLevel::Error, "Unobserved task exception: boom"));
}

TEST(TaskTest, CancellationBoundToComponentLife) {
  HeadlessRunner runner;
  auto* go = GameObject::Create("h");
  auto* host = go->AddComponent<Host>();
  auto t = DelayedValue(1000, 1, host->GetCancellationTokenOnDestroy());
  runner.Frames(2);
  Destroy(go);
  runner.Frames(2);
  // Four frames are far less than the 1000 ms delay, so only the cancellation can have completed
  // the task.
  ASSERT_TRUE(t.IsCompleted());
  EXPECT_THROW(t.Result(), OperationCanceledException);
}

TEST(TaskTest, WhenAllAndCompletionSource) {
  HeadlessRunner runner;
  TaskCompletionSource<int> reply;
  std::vector<Task<int>> tasks;
  tasks.push_back(DelayedValue(50, 1));
  tasks.push_back(reply.GetTask());
  auto all = WhenAll(std::move(tasks));
  // The 50 ms delay is long over, so the reply alone holds the combined task back.
  runner.Advance(0.5);
  EXPECT_FALSE(all.IsCompleted());
  reply.TrySetResult(7);
  ASSERT_TRUE(all.IsCompleted());
  EXPECT_EQ(all.Result(), (std::vector<int>{1, 7}));
}

TEST(TaskTest, SemaphoreLetsOneInAtATimeInOrder) {
  HeadlessRunner runner;
  AsyncSemaphore sem(1);
  std::vector<std::string> log;
  // The name is taken by value, because the coroutine's frame lives on after the call's argument
  // is gone.
  auto worker = [&](std::string name) -> Task<void> {
    co_await sem.WaitAsync();
    log.push_back(name + " in");
    co_await Delay(100);
    log.push_back(name + " out");
    sem.Release();
  };
  auto a = worker("a");
  auto b = worker("b");
  auto c = worker("c");
  // A task runs at once until its first wait: a already holds the slot, b and c queue.
  EXPECT_EQ(sem.WaitingCount(), 2u);
  runner.Advance(1.0);
  EXPECT_EQ(log, (std::vector<std::string>{"a in", "a out", "b in", "b out", "c in", "c out"}));
  EXPECT_EQ(sem.CurrentCount(), 1);
}

TEST(TaskTest, WaitUntilResumesWhenConditionHolds) {
  HeadlessRunner runner;
  bool flag = false;
  int resumedFrame = -1;
  // The coroutine reads its captures through the closure, which must outlive the task.
  auto body = [&]() -> Task<void> {
    co_await WaitUntil([&] { return flag; });
    resumedFrame = static_cast<int>(Time::frameCount());
  };
  auto t = body();
  runner.Frames(3);
  EXPECT_EQ(resumedFrame, -1);
  flag = true;
  runner.Frame();
  // The condition fails in frames 1 to 3, and frame 4 both checks it and resumes the body.
  EXPECT_EQ(resumedFrame, 4);
}

namespace {
// Counts how often its frame's locals unwind: each must unwind exactly once.
struct Unwinds {
  // A reference, so the count survives the frame that is being destroyed.
  int& count;
  ~Unwinds() { ++count; }
};

// Every helper below adds to unwound when its locals are destroyed and to resumed when it gets
// past its wait.
struct Shutdown {
  int unwound = 0;
  int resumed = 0;
};

// Overloads the coroutine of the same name above; the second argument picks between them.
Task<int> AwaitReply(Task<int> reply, Shutdown& s) {
  Unwinds local{s.unwound};
  int v = co_await reply;
  ++s.resumed;
  co_return v;
}

// Adds two to unwound when it is ended, one for its own frame and one for the inner task's.
Task<int> AwaitInner(Task<int> reply, Shutdown& s) {
  Unwinds local{s.unwound};
  int v = co_await AwaitReply(std::move(reply), s);
  ++s.resumed;
  co_return v;
}

// The only source of the answer lives in the waiting frame, as a dialog's does once its box is gone.
Task<void> AwaitOwnSource(Shutdown& s) {
  Unwinds local{s.unwound};
  TaskCompletionSource<int> answer;
  co_await answer.GetTask();
  ++s.resumed;
}

// Answers `later` while it unwinds: whoever awaits that must not run during the engine's end.
struct AnswersOnUnwind {
  TaskCompletionSource<int> later;
  ~AnswersOnUnwind() { later.TrySetResult(1); }
};
Task<void> AwaitThenAnswer(TaskCompletionSource<int> later, Shutdown& s) {
  Unwinds local{s.unwound};
  // Declared after local, so it is destroyed first and answers before this frame is counted.
  AnswersOnUnwind answers{std::move(later)};
  // Far longer than the two frames the test runs, so this wait can end only with the engine.
  co_await Delay(60000);
  ++s.resumed;
}

Task<void> AwaitSlot(AsyncSemaphore& semaphore, Shutdown& s) {
  Unwinds local{s.unwound};
  co_await semaphore.WaitAsync();
  ++s.resumed;
}

Coroutine AwaitTask(Task<int> task, Shutdown& s) {
  Unwinds local{s.unwound};
  co_await task;
  ++s.resumed;
}
}  // namespace

TEST(TaskTest, TasksStillWaitingWhenTheEngineEndsUnwindOnceAndAreNeverResumed) {
  Shutdown s;
  // These live outside the runner's block so that they can still be answered after the engine has
  // ended.
  TaskCompletionSource<int> reply, later;
  AsyncSemaphore semaphore(0);
  std::vector<Task<int>> kept;
  {
    HeadlessRunner runner;
    AwaitThenAnswer(later, s).Forget();                // ended first, answering the next one
    kept.push_back(AwaitReply(later.GetTask(), s));
    kept.push_back(AwaitInner(reply.GetTask(), s));     // two frames, one awaiting the other
    AwaitOwnSource(s).Forget();
    AwaitSlot(semaphore, s).Forget();
    // A component's coroutine is its component's to end, not the task list's.
    GameObject::Create("host")->AddComponent<Host>()->StartCoroutine(AwaitTask(kept[1], s));
    runner.Frames(2);
    EXPECT_EQ(s.unwound, 0);
  }
  // AwaitInner adds two frames, and AwaitThenAnswer, AwaitReply, AwaitOwnSource, AwaitSlot and
  // AwaitTask one each: 7.
  EXPECT_EQ(s.unwound, 7);
  // Late answers must find nobody waiting; a frame destroyed twice would push unwound past 7.
  reply.TrySetResult(1);
  semaphore.Release();
  EXPECT_EQ(s.resumed, 0);
  EXPECT_EQ(s.unwound, 7);
  for (auto& t : kept) EXPECT_FALSE(t.IsCompleted());
}

TEST(TaskTest, AnEngineEndsOnlyItsOwnTasks) {
  Shutdown s;
  TaskCompletionSource<int> outer, inner, unowned;
  HeadlessRunner runner;
  auto outerTask = AwaitReply(outer.GetTask(), s);
  {
    // Puts the outer engine aside for this block, so that a second one can run and end while a
    // task of the first still waits.
    EngineSetAside aside;
    {
      HeadlessRunner planner;
      AwaitReply(inner.GetTask(), s).Forget();
    }
    // Just the planner's task has unwound; the outer one is untouched.
    EXPECT_EQ(s.unwound, 1);
    // Started with no engine current, this task still completes as soon as its reply is set.
    auto noEngine = AwaitReply(unowned.GetTask(), s);
    unowned.TrySetResult(3);
    EXPECT_EQ(noEngine.Result(), 3);
  }
  outer.TrySetResult(2);
  EXPECT_EQ(outerTask.Result(), 2);
  // The engineless task and the outer one got past their waits; the planner's did not.
  EXPECT_EQ(s.resumed, 2);
}
