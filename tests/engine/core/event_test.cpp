/*
 * Checks how Event delivers values and how a handler leaves it: disposed by hand, ended with the
 * component it was added to, or disposed through a CompositeDisposable. Handlers write to local
 * counters and logs captured by reference, which the tests compare after Invoke. HandlerCount
 * shows whether the event has let go of a handler, not just stopped calling it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"

using namespace engine;

TEST(EventTest, RaiseWithoutHandlersIsSafe) {
  Event<int> e;
  e.Invoke(1);
  EXPECT_EQ(e.HandlerCount(), 0u);
}

TEST(EventTest, HandlersAddedWhileRaisingRunFromTheNextRaise) {
  Event<int> e;
  std::vector<std::string> log;
  std::vector<Subscription> subs;
  subs.push_back(e.Subscribe([&](int v) {
    log.push_back("first " + std::to_string(v));
    // At the first raise subs holds one entry, so the late handler is added; at the second it
    // holds two, and no further one is.
    if (subs.size() == 1) subs.push_back(e.Subscribe([&](int w) { log.push_back("late " + std::to_string(w)); }));
  }));
  e.Invoke(1);
  EXPECT_EQ(log, (std::vector<std::string>{"first 1"}));
  e.Invoke(2);
  EXPECT_EQ(log, (std::vector<std::string>{"first 1", "first 2", "late 2"}));
}

TEST(EventTest, DisposedHandlerStopsEvenMidRaise) {
  Event<> e;
  int a = 0, b = 0;
  Subscription sb;
  auto sa = e.Subscribe([&] {
    ++a;
    sb.Dispose();
  });
  sb = e.Subscribe([&] { ++b; });
  e.Invoke();
  e.Invoke();
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 0);
  sa.Dispose();
  sa.Dispose();  // twice is harmless
  EXPECT_EQ(e.HandlerCount(), 0u);
}

TEST(EventTest, SubscriptionTiedToComponentEndsWithIt) {
  HeadlessRunner runner;
  Event<int> e;
  int got = 0;
  auto* go = GameObject::Create("listener");
  auto* c = go->AddComponent<Behaviour>();
  e.Subscribe([&](int v) { got += v; }).AddTo(*c);
  e.Invoke(1);
  // Destroy waits for the end of a frame, so one must run before the next Invoke; otherwise got
  // would reach 11.
  Destroy(go);
  runner.Frame();
  e.Invoke(10);
  EXPECT_EQ(got, 1);
  EXPECT_EQ(e.HandlerCount(), 0u);
}

TEST(EventTest, CompositeDisposesEverythingAndLaterAdditionsAtOnce) {
  Event<> e;
  int n = 0;
  CompositeDisposable bag;
  e.Subscribe([&] { ++n; }).AddTo(bag);
  e.Subscribe([&] { ++n; }).AddTo(bag);
  e.Invoke();
  bag.Dispose();
  e.Invoke();
  EXPECT_EQ(n, 2);
  e.Subscribe([&] { ++n; }).AddTo(bag);
  e.Invoke();
  EXPECT_EQ(n, 2);
}

TEST(EventTest, ComponentDoesNotHoardFinishedSubscriptions) {
  HeadlessRunner runner;
  Event<> e;
  auto* c = GameObject::Create("listener")->AddComponent<Behaviour>();
  int calls = 0;
  // A component that kept each ended subscription would hold over 1000 here; the limit of 64
  // leaves room for cleaning up in batches.
  for (int i = 0; i < 1000; ++i) e.Subscribe([&] { ++calls; }).AddTo(*c).Dispose();
  auto kept = e.Subscribe([&] { ++calls; });
  kept.AddTo(*c);
  e.Invoke();
  EXPECT_EQ(calls, 1);
  EXPECT_LT(c->DisposableCount(), 64u);
}
