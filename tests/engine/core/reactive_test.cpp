/*
 * Checks the reactive types by subscribing observers that write to local lists, making changes,
 * and comparing the lists whole, order included. Properties, subjects and collections deliver
 * during the call that changes them; the frame streams deliver while a HeadlessRunner runs a
 * frame, so those tests need a current engine before they subscribe. Streams end by disposal, by
 * completion, with the component they were added to, or when their observer throws.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reactive_collection.h"
#include "engine/core/reactive_dictionary.h"
#include "engine/core/reactive_frame_streams.h"
#include "engine/core/reactive_property.h"
#include "engine/core/reactive_subject.h"
#include "engine/core/time.h"

using namespace engine;

namespace {

TEST(ReactivePropertyTest, NotifiesOnlyOnARealChangeAndStartsWithTheCurrentValue) {
  ReactiveProperty<int> coins(5);
  std::vector<int> seen;
  // The 5 arrives during Subscribe itself. Setting 5 again is silent, 7 is reported, the repeated
  // 7 is silent and the forced one is not; 9 comes after the disposal. That leaves 5, 7, 7.
  Subscription s = coins.Subscribe([&](int v) { seen.push_back(v); });
  coins.SetValue(5);
  coins.SetValue(7);
  coins.SetValue(7);
  coins.SetValueAndForceNotify(7);
  s.Dispose();
  coins.SetValue(9);
  EXPECT_EQ(seen, (std::vector<int>{5, 7, 7}));
  EXPECT_EQ(coins.Value(), 9);

  // A change made while the first value is handled still reaches the new observer.
  std::vector<int> late;
  coins.Subscribe([&](int v) {
    late.push_back(v);
    // Changes the property while Subscribe is still delivering its first value. The test for 9
    // keeps the handler from setting it again when 10 arrives.
    if (v == 9) coins.SetValue(10);
  });
  EXPECT_EQ(late, (std::vector<int>{9, 10}));
}

TEST(ObservableTest, Operators) {
  Subject<int> source;
  std::vector<int> where, select, skip, first, distinct;
  int firstCompleted = 0;
  // The returned Subscription is dropped here and in the next ones, which does not end it: the
  // observers still get the values sent below.
  source.Where([](int v) { return v % 2 == 0; }).Subscribe([&](int v) { where.push_back(v); });
  source.Select([](int v) { return std::to_string(v * 10); }).Subscribe([&](const std::string& v) {
    select.push_back(std::stoi(v));
  });
  // Drops the first two values by count, not by content: 1 and 1 go, and 2, 3, 3, 4 remain.
  source.Skip(2).Subscribe([&](int v) { skip.push_back(v); });
  source.First().Subscribe([&](int v) { first.push_back(v); }, [&] { ++firstCompleted; });
  source.DistinctUntilChanged().Subscribe([&](int v) { distinct.push_back(v); });
  for (int v : {1, 1, 2, 3, 3, 4}) source.OnNext(v);
  EXPECT_EQ(where, (std::vector<int>{2, 4}));
  EXPECT_EQ(select, (std::vector<int>{10, 10, 20, 30, 30, 40}));
  EXPECT_EQ(skip, (std::vector<int>{2, 3, 3, 4}));
  EXPECT_EQ(first, (std::vector<int>{1}));
  EXPECT_EQ(firstCompleted, 1);
  EXPECT_EQ(distinct, (std::vector<int>{1, 2, 3, 4}));

  // First on a property takes the current value and leaves at once.
  ReactiveProperty<int> property(3);
  std::vector<int> taken;
  // Each operator takes one value away: Skip drops the current 3, Where drops -1, First takes 4
  // and completes, so 6 finds no observer.
  property.Skip(1).Where([](int v) { return v > 0; }).First().Subscribe([&](int v) { taken.push_back(v); });
  ReactiveProperty<int> other(8);
  // A property delivers at once, so 8 is taken during Subscribe and stands before the 4 that
  // arrives later.
  other.First().Subscribe([&](int v) { taken.push_back(v); });
  property.SetValue(-1);
  property.SetValue(4);
  property.SetValue(6);
  other.SetValue(9);
  EXPECT_EQ(taken, (std::vector<int>{8, 4}));
}

TEST(SubjectTest, DeliveryRulesWhileDeliveringAndAfterCompletion) {
  Subject<int> subject;
  std::vector<std::string> log;
  // Declared before the first handler, which captures it by reference and disposes it later; it is
  // filled before the first OnNext.
  Subscription second;
  Subscription first = subject.Subscribe([&](int v) {
    log.push_back("first " + std::to_string(v));
    // The two changes made during a delivery work differently: an added observer waits for the
    // next value, while a disposed one is skipped at once, even though its turn was still to come.
    if (v == 1) subject.Subscribe([&](int w) { log.push_back("added " + std::to_string(w)); });
    if (v == 1) second.Dispose();
  });
  second = subject.Subscribe([&](int v) { log.push_back("second " + std::to_string(v)); });
  subject.OnNext(1);
  subject.OnNext(2);
  subject.OnCompleted();
  subject.OnNext(3);
  bool lateCompleted = false;
  // Subscribing after the end gives just the completion, at once; no value is delivered and no
  // observer is kept.
  subject.Subscribe([&](int) { log.push_back("late"); }, [&] { lateCompleted = true; });
  EXPECT_EQ(log, (std::vector<std::string>{"first 1", "first 2", "added 2"}));
  EXPECT_TRUE(lateCompleted);
  EXPECT_FALSE(subject.HasObservers());
}

TEST(ReactiveCollectionTest, ReportsEveryChange) {
  ReactiveCollection<std::string> list(std::vector<std::string>{"a", "b"});
  std::vector<std::string> log;
  list.ObserveAdd().Subscribe([&](const auto& e) { log.push_back("add " + std::to_string(e.Index) + " " + e.Value); });
  list.ObserveRemove().Subscribe(
      [&](const auto& e) { log.push_back("remove " + std::to_string(e.Index) + " " + e.Value); });
  list.ObserveMove().Subscribe([&](const auto& e) {
    log.push_back("move " + std::to_string(e.OldIndex) + ">" + std::to_string(e.NewIndex) + " " + e.Value);
  });
  list.ObserveReplace().Subscribe([&](const auto& e) {
    log.push_back("replace " + std::to_string(e.Index) + " " + e.OldValue + ">" + e.NewValue);
  });
  list.ObserveReset().Subscribe([&](Unit) { log.push_back("reset"); });
  // Unlike a property, this does not start with the current value: no count of 2 is logged for the
  // two items already there.
  list.ObserveCountChanged().Subscribe([&](int n) { log.push_back("count " + std::to_string(n)); });

  // The list goes from a b to a b c, then z a b c, a b c z after the move, a B c z after the
  // replacement, and a B z once c is removed.
  list.Add("c");
  list.Insert(0, "z");
  list.Move(0, 3);
  list.SetItem(1, "B");
  EXPECT_TRUE(list.Remove("c"));
  EXPECT_FALSE(list.Remove("missing"));
  EXPECT_EQ(list.Items(), (std::vector<std::string>{"a", "B", "z"}));
  // With three items, index 3 is already past the end for RemoveAt and for the target of Move. The
  // failed calls change nothing and report nothing, as the log shows.
  EXPECT_THROW(list.RemoveAt(3), std::out_of_range);
  EXPECT_THROW(list.Insert(5, "x"), std::out_of_range);
  EXPECT_THROW(list.Move(0, 3), std::out_of_range);
  EXPECT_EQ(list.Count(), 3);
  list.Clear();
  // Clearing an empty list still reports a reset, but no count, because the count stays 0.
  list.Clear();
  // For additions and removals the count is reported before the change itself; for a reset it
  // comes after. Move and replace leave the count alone.
  EXPECT_EQ(log, (std::vector<std::string>{"count 3", "add 2 c", "count 4", "add 0 z", "move 0>3 z", "replace 1 b>B",
                                           "count 3", "remove 2 c", "reset", "count 0", "reset"}));
}

TEST(ReactiveDictionaryTest, ReportsEveryChangeAndKeepsInsertionOrder) {
  ReactiveDictionary<std::string, int> clubs;
  std::vector<std::string> log;
  clubs.ObserveAdd().Subscribe([&](const auto& e) { log.push_back("add " + e.Key); });
  clubs.ObserveRemove().Subscribe([&](const auto& e) { log.push_back("remove " + e.Key); });
  clubs.ObserveReplace().Subscribe([&](const auto& e) {
    log.push_back("replace " + e.Key + " " + std::to_string(e.OldValue) + ">" + std::to_string(e.NewValue));
  });
  clubs.ObserveReset().Subscribe([&](Unit) { log.push_back("reset"); });
  clubs.ObserveCountChanged().Subscribe([&](int n) { log.push_back("count " + std::to_string(n)); });

  clubs.Add("putter", 1);
  clubs.Add("driver", 2);
  clubs.Add("wedge", 3);
  // An existing key is replaced where it stands and reports no count. For a new key, such as iron
  // below, Set acts like Add and puts it at the end.
  clubs.Set("driver", 20);
  EXPECT_THROW(clubs.Add("putter", 9), std::invalid_argument);
  EXPECT_TRUE(clubs.Remove("putter"));
  EXPECT_FALSE(clubs.Remove("putter"));
  clubs.Set("iron", 4);
  std::vector<std::string> order;
  for (const auto& [key, value] : clubs) order.push_back(key + "=" + std::to_string(value));
  EXPECT_EQ(order, (std::vector<std::string>{"driver=20", "wedge=3", "iron=4"}));
  EXPECT_EQ(clubs.At("wedge"), 3);
  int value = 0;
  EXPECT_FALSE(clubs.TryGetValue("putter", value));
  EXPECT_THROW(clubs.At("putter"), std::out_of_range);
  clubs.Clear();
  // Here the count follows the change it belongs to, the other way round from the additions and
  // removals of ReactiveCollection. The refused Add and the second Remove leave no entry.
  EXPECT_EQ(log, (std::vector<std::string>{"add putter", "count 1", "add driver", "count 2", "add wedge", "count 3",
                                           "replace driver 2>20", "remove putter", "count 2", "add iron", "count 3",
                                           "reset", "count 0"}));
}

TEST(FrameStreamTest, IntervalCountsScaledOrUnscaledTime) {
  // Sixty default frames make one second, so the first tick is due at frame 60, or at 120 at half
  // speed, and 150 frames give two. At scale zero just the unscaled interval moves.
  struct Case {
    float timeScale;
    bool unscaled;
    int frames;
    std::vector<int64_t> expected;
  };
  const Case cases[] = {
      {1.0f, false, 59, {}},          {1.0f, false, 60, {0}},     {1.0f, false, 150, {0, 1}},
      {0.5f, false, 119, {}},         {0.5f, false, 120, {0}},    {0.0f, true, 60, {0}},
      {0.0f, false, 600, {}},
  };
  for (const auto& c : cases) {
    // Made inside the loop so that each case starts at time zero, and gone before the next one is
    // built, since two engines cannot be current at once.
    HeadlessRunner runner;
    Time::SetTimeScale(c.timeScale);
    std::vector<int64_t> ticks;
    Observable::Interval(1.0, c.unscaled).Subscribe([&](int64_t n) { ticks.push_back(n); });
    runner.Frames(c.frames);
    EXPECT_EQ(ticks, c.expected) << c.timeScale << " " << c.unscaled << " " << c.frames;
  }
  // A long frame delivers every tick it covered.
  HeadlessRunner runner;
  std::vector<int64_t> ticks;
  Observable::Interval(0.1).Subscribe([&](int64_t n) { ticks.push_back(n); });
  // Added up in double, three steps of 0.1 come to slightly more than 0.3, so the third tick also
  // depends on rounding being allowed for.
  runner.Frame(0.3);
  EXPECT_EQ(ticks, (std::vector<int64_t>{0, 1, 2}));
}

TEST(FrameStreamTest, EveryUpdateStartsNextFrameAndStopsWhenDisposed) {
  HeadlessRunner runner;
  struct Counter : Behaviour {
    std::vector<int64_t>* log = nullptr;
    void Update() override { log->push_back(-1); }  // marks where Update ran
  };
  std::vector<int64_t> log;
  GameObject* go = GameObject::Create("counter");
  // Must be set before the first frame, because Update dereferences the pointer without a test.
  go->AddComponent<Counter>()->log = &log;
  Subscription s = Observable::EveryUpdate().Subscribe([&](int64_t n) { log.push_back(n); });
  Observable::EveryUpdate().Subscribe([&](int64_t n) { log.push_back(100 + n); }).AddTo(*go->GetComponent<Counter>());
  runner.Frames(2);
  s.Dispose();
  runner.Frame();
  Destroy(go);  // at the end of the next frame
  runner.Frames(2);
  // In each frame the component's Update comes first and the streams follow in the order they were
  // subscribed. The first stream stops after two frames; the second runs through the fourth, at
  // whose end the object goes, and the fifth adds nothing.
  EXPECT_EQ(log, (std::vector<int64_t>{-1, 0, 100, -1, 1, 101, -1, 102, -1, 103}));
  EXPECT_EQ(runner.engine().Service<ReactiveFrameService>().Count(), 0u);
}

TEST(FrameStreamTest, ObserveEveryValueChangedPollsOncePerFrame) {
  HeadlessRunner runner;
  GameObject* owner = GameObject::Create("timer");
  int seconds = 10;
  std::vector<int> seen;
  bool completed = false;
  // The value is read once while subscribing, which is why 10 is seen although it changes before
  // the first frame.
  ObserveEveryValueChanged(*owner, [&] { return seconds; })
      .Subscribe([&](int v) { seen.push_back(v); }, [&] { completed = true; });
  seconds = 9;
  seconds = 8;  // two changes between polls are seen as one
  runner.Frame();
  runner.Frame();
  seconds = 7;
  runner.Frame();
  Destroy(owner);
  // The owner goes at the end of the first of these frames; the second runs without it, so the
  // later change to 6 is not seen.
  runner.Frames(2);
  seconds = 6;
  runner.Frame();
  EXPECT_EQ(seen, (std::vector<int>{10, 8, 7}));
  EXPECT_TRUE(completed);
}

TEST(FrameStreamTest, AFailingObserverStopsOnlyItsStream) {
  HeadlessRunner runner;
  ScopedLogCapture capture;
  int good = 0, bad = 0;
  // The exception does not reach the runner: its text is logged as an error and this stream is
  // dropped after one call, while the other goes on for all three frames.
  Observable::EveryUpdate().Subscribe([&](int64_t) {
    ++bad;
    throw std::runtime_error("label gone");
  });
  Observable::EveryUpdate().Subscribe([&](int64_t) { ++good; });
  runner.Frames(3);
  EXPECT_EQ(bad, 1);
  EXPECT_EQ(good, 3);
  EXPECT_TRUE(capture->Contains(LogLevel::Error, "label gone"));
}

}  // namespace
