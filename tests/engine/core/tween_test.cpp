/*
 * Drives tweens and sequences with a headless runner and compares the animated values with results
 * worked out by hand. The tweens read and write local variables through lambdas that capture by
 * reference, and advance when the runner runs frames. Callbacks append to a shared list or set
 * flags, which shows what ran and in which order. The ease curves are checked directly, without
 * frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/tween.h"
#include "engine/core/tween_manager.h"
#include "engine/core/tween_sequence.h"
#include "engine/core/tween_shortcuts.h"

using namespace engine;

namespace {

constexpr double Frame = 1.0 / 60.0;

// Run rounds to the nearest frame count, because a quotient just below a whole number would
// otherwise lose a frame: 0.5 s is 30 frames, even if the division gives 29.999.
class TweenTest : public ::testing::Test {
 protected:
  // Runs whole frames of 1/60 s until `seconds` have passed.
  void Run(double seconds) { runner.Frames(static_cast<int>(seconds / Frame + 0.5)); }
  // The tween keeps a reference to value, so no frame may run it after that variable is gone.
  Tween FloatTween(float& value, float end, float duration) {
    return Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, end, duration);
  }

  HeadlessRunner runner;
  std::vector<std::string> log;
};

TEST(EaseTest, CurvesAtKnownTimes) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // Most entries can be checked by hand: OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75. The Back curves
  // leave the range 0 to 1, so the result must not be clamped.
  const Case cases[] = {
      {Ease::Linear, 0.25f, 0.25f},    {Ease::InSine, 0.5f, 0.29289f},  {Ease::OutSine, 0.5f, 0.70711f},
      {Ease::InOutSine, 0.25f, 0.14645f}, {Ease::InQuad, 0.5f, 0.25f},   {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InOutQuad, 0.75f, 0.875f}, {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},  {Ease::InOutCubic, 0.25f, 0.0625f}, {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InQuart, 0.5f, 0.0625f},  {Ease::OutCirc, 0.5f, 0.86603f}, {Ease::InCirc, 0.5f, 0.13397f},
      {Ease::InBack, 0.5f, -0.08770f}, {Ease::OutBack, 0.5f, 1.08770f}, {Ease::OutBounce, 0.5f, 0.765625f},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(Eases::Evaluate(c.ease, c.t), c.expected, 1e-4f) << static_cast<int>(c.ease) << " at " << c.t;
  }
  // Walks the enum by number, which relies on its values having no gaps. An ease placed after
  // InOutElastic needs a new bound here.
  for (int e = 0; e <= static_cast<int>(Ease::InOutElastic); ++e) {
    EXPECT_FLOAT_EQ(Eases::Evaluate(static_cast<Ease>(e), 0), 0) << e;
    EXPECT_FLOAT_EQ(Eases::Evaluate(static_cast<Ease>(e), 1), 1) << e;
  }
}

TEST_F(TweenTest, ValueFollowsEaseAndDefaultsToOutQuad) {
  float linear = 0, standard = 0;
  FloatTween(linear, 10, 1).SetEase(Ease::Linear);
  Tween t = FloatTween(standard, 10, 1);
  Run(0.5);
  EXPECT_NEAR(linear, 5, 1e-4);
  // With OutQuad, half the time covers three quarters of the way, so 7.5 and not the linear 5.
  EXPECT_NEAR(standard, 7.5, 1e-4);
  EXPECT_TRUE(t.IsPlaying());
  Run(0.5);
  EXPECT_FLOAT_EQ(standard, 10);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
  float value = 0;
  FloatTween(value, 10, 1).SetEase(Ease::Linear).SetDelay(0.5f);
  Run(0.25);
  EXPECT_EQ(value, 0);
  value = 6;  // changed while the tween waits
  Run(0.75);
  // After 1 s, the 0.5 s delay is over and half the tween has run: halfway from 6 to 10 is 8. A
  // start value read at creation would give 5.
  EXPECT_NEAR(value, 8, 1e-4);
}

TEST_F(TweenTest, TypedTweensReachTheirEnds) {
  int count = 0;
  Color colour = Color::White();
  Vector3 v{0};
  Color faded = Color::Red();
  Tweens::To([&] { return count; }, [&](int x) { count = x; }, 250, 1);
  Tweens::To([&] { return colour; }, [&](Color c) { colour = c; }, Color::Black(), 1).SetEase(Ease::Linear);
  Tweens::To([&] { return v; }, [&](Vector3 x) { v = x; }, Vector3(2, 4, 6), 1).SetEase(Ease::Linear);
  Tweens::ToAlpha([&] { return faded; }, [&](Color c) { faded = c; }, 0, 1).SetEase(Ease::Linear);
  Run(0.5);
  EXPECT_NEAR(colour.r, 0.5f, 1e-4);
  EXPECT_NEAR(v.y, 2, 1e-4);
  EXPECT_NEAR(faded.a, 0.5f, 1e-4);
  // Written halfway through. The setter receives a whole colour, so the tween must take the
  // current one and change its alpha, or this green would be lost.
  faded.g = 0.25f;  // alpha tweens leave the colour itself to others
  Run(0.5);
  EXPECT_EQ(count, 250);
  EXPECT_EQ(colour, Color::Black());
  EXPECT_EQ(v, Vector3(2, 4, 6));
  EXPECT_EQ(faded, Color(1, 0.25f, 0, 0));
}

// No fixture here: each case makes its own runner, so its time and tweens start afresh.
TEST(TweenLoopTest, LoopTypes) {
  struct Case {
    LoopType type;
    int loops;
    double at;
    float expected;
  };
  // Yoyo turns back on every second loop: two loops end at 0, three at 1, and 4.25 lies in the
  // fifth loop, which goes forward. Incremental starts a loop where the last one ended, so 2.5
  // loops give 2.5.
  const Case cases[] = {
      {LoopType::Restart, 2, 1.25, 0.25f},     {LoopType::Restart, 2, 2.0, 1.0f},
      {LoopType::Yoyo, 2, 1.5, 0.5f},          {LoopType::Yoyo, 2, 2.0, 0.0f},
      {LoopType::Yoyo, 3, 3.0, 1.0f},          {LoopType::Incremental, 3, 2.5, 2.5f},
      {LoopType::Incremental, 3, 3.0, 3.0f},   {LoopType::Yoyo, -1, 4.25, 0.25f},
  };
  for (const auto& c : cases) {
    HeadlessRunner local;
    float value = 0;
    Tween t = Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f)
                  .SetEase(Ease::Linear)
                  .SetLoops(c.loops, c.type);
    local.Frames(static_cast<int>(c.at * 60 + 0.5));
    EXPECT_NEAR(value, c.expected, 1e-4) << static_cast<int>(c.type) << " x" << c.loops << " at " << c.at;
    // A loop lasts 1 s, so a finite tween is active while the time is below its loop count. A
    // negative count never ends.
    EXPECT_EQ(t.IsActive(), c.loops < 0 || c.at < c.loops) << static_cast<int>(c.type) << " at " << c.at;
  }
}

TEST_F(TweenTest, SequencePlacesTweensIntervalsAndCallbacks) {
  float x = 0, y = 0, z = 0;
  Sequence s = Tweens::Sequence();
  // Insert positions count from the start of the sequence and do not move the point where Append
  // continues. PrependInterval then shifts everything added so far by 0.5 s: c0 runs at 0.5, and z
  // goes from 0.75 to 1.0.
  s.Append(FloatTween(x, 1, 1).SetEase(Ease::Linear))     // 0.5 .. 1.5 after the prepend
      .Join(FloatTween(y, 2, 0.5f).SetEase(Ease::Linear))  // 0.5 .. 1.0
      .AppendCallback([&] { log.push_back("c1 x=" + std::to_string(x)); })  // 1.5
      .AppendInterval(0.5f)
      .AppendCallback([&] { log.push_back("c2"); })  // 2.0
      .Insert(0.25f, FloatTween(z, 1, 0.25f).SetEase(Ease::Linear).OnComplete([&] { log.push_back("z done"); }))
      .InsertCallback(0, [&] { log.push_back("c0"); })
      .PrependInterval(0.5f)
      .OnComplete([&] { log.push_back("complete"); })
      .OnKill([&] { log.push_back("kill"); });
  EXPECT_FLOAT_EQ(s.Duration(), 2.0f);
  // A quarter second past the prepended pause, x is at 0.25 of 1 and y, with half the duration, at
  // half of 2.
  Run(0.75);
  EXPECT_NEAR(x, 0.25, 1e-4);
  EXPECT_NEAR(y, 1, 1e-4);
  EXPECT_NEAR(z, 0, 1e-4);  // just started
  Run(0.25);
  EXPECT_NEAR(y, 2, 1e-4);
  EXPECT_NEAR(z, 1, 1e-4);
  Run(0.5);
  // c1 falls on the very moment x ends. Its text shows 1.000000, so the tween writes its end value
  // before the callback runs.
  EXPECT_EQ(log, (std::vector<std::string>{"c0", "z done", "c1 x=1.000000"}));
  Run(0.5);
  EXPECT_EQ(log, (std::vector<std::string>{"c0", "z done", "c1 x=1.000000", "c2", "complete", "kill"}));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, SequencedTweensStartFromWhereThePreviousOneEnded) {
  float value = 0;
  // The second tween waits until 1.0 s and then reads 4 as its start. At 1.25 s it is halfway to
  // 0, at 2. A start read at creation would have been 0, with nothing to animate.
  Tweens::Sequence()
      .Append(FloatTween(value, 4, 0.5f).SetEase(Ease::Linear))
      .Append(FloatTween(value, 0, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f));
  Run(0.75);
  EXPECT_NEAR(value, 4, 1e-4);  // the second tween's delay keeps it waiting
  Run(0.5);
  EXPECT_NEAR(value, 2, 1e-4);
}

TEST_F(TweenTest, SequenceLoopsReplayCallbacksAndRewind) {
  float value = 0;
  int starts = 0;
  Tweens::Sequence()
      .AppendCallback([&] { ++starts; })
      .Append(FloatTween(value, 1, 1).SetEase(Ease::Linear))
      .SetLoops(3, LoopType::Restart);
  Run(1.5);
  // The callback sits at the start of the loop, so it has run at 0 s and again at 1 s.
  EXPECT_EQ(starts, 2);
  EXPECT_NEAR(value, 0.5, 1e-4);

  float back = 0;
  int ends = 0;
  Tweens::Sequence()
      .Append(FloatTween(back, 1, 1).SetEase(Ease::Linear))
      .AppendCallback([&] { ++ends; })
      .SetLoops(2, LoopType::Yoyo);
  Run(1.25);
  // The second loop runs backwards, and 0.25 s into it the value is 1 - 0.25. The callback lies on
  // the turning point and must run once there, not once per direction.
  EXPECT_NEAR(back, 0.75, 1e-4);
  EXPECT_EQ(ends, 1);
}

TEST_F(TweenTest, KillWithAndWithoutComplete) {
  for (bool complete : {false, true}) {
    float value = 0;
    bool completed = false, killed = false;
    Tween t = FloatTween(value, 10, 1).SetEase(Ease::Linear).OnComplete([&] { completed = true; }).OnKill([&] {
      killed = true;
    });
    Run(0.5);
    t.Kill(complete);
    // Time goes on after the kill to show that the value stays put: at 5, where it was stopped, or
    // at 10, where completing moved it.
    Run(0.25);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(killed);
    EXPECT_EQ(completed, complete);
    EXPECT_NEAR(value, complete ? 10 : 5, 1e-4) << complete;
  }
}

TEST_F(TweenTest, CompletingASequenceRunsEverythingInOrder) {
  float a = 0, b = 0;
  Sequence s = Tweens::Sequence();
  // The end value a + 5 is computed while the sequence is built, when a is still 0. The second
  // tween therefore ends at 5, not 6.
  s.Append(FloatTween(a, 1, 1).OnComplete([&] { log.push_back("a=" + std::to_string(a)); }))
      .AppendCallback([&] { log.push_back("mid"); })
      .Append(FloatTween(b, a + 5, 1).OnComplete([&] { log.push_back("b=" + std::to_string(b)); }))
      .OnComplete([&] { log.push_back("done"); });
  Run(0.5);
  // Halfway through the first tween. Completing has to finish it, run the callback, play the
  // second tween to its end and then report done.
  s.Kill(true);
  EXPECT_EQ(log, (std::vector<std::string>{"a=1.000000", "mid", "b=5.000000", "done"}));
  Tween infinite = FloatTween(a, 0, 1).SetLoops(-1);
  infinite.Complete();  // infinite loops never complete
  EXPECT_TRUE(infinite.IsActive());
}

TEST_F(TweenTest, TweensDieWithTheirTarget) {
  GameObject* doomed = GameObject::Create("doomed");
  GameObject* other = GameObject::Create("other");
  bool killed = false;
  Tween move = DOMove(doomed->transform(), Vector3(10, 0, 0), 1).OnKill([&] { killed = true; });
  float linked = 0;
  // This tween animates a plain float, so the link is what ties its life to the object.
  FloatTween(linked, 1, 1).SetLink(*doomed);
  float kept = 0;
  Sequence s = Tweens::Sequence();
  s.Append(DOScale(doomed->transform(), 3, 1)).Join(FloatTween(kept, 1, 1).SetEase(Ease::Linear));
  Tween otherMove = DOLocalMove(other->transform(), Vector3(0, 1, 0), 1);
  Run(0.5);
  Destroy(doomed);
  runner.Frame();
  EXPECT_TRUE(killed);
  EXPECT_FALSE(move.IsActive());
  // Taken after the frame that follows Destroy, so a later change would mean the linked tween is
  // still running.
  float linkedAtDeath = linked;
  Run(0.5);
  EXPECT_EQ(linked, linkedAtDeath);
  EXPECT_NEAR(kept, 1, 1e-4);  // the sequence goes on without the dead object's tween
  EXPECT_FLOAT_EQ(other->transform().localPosition().y, 1);

  Tween again = DOMove(other->transform(), Vector3(5, 0, 0), 1);
  Tween unrelated = FloatTween(kept, 0, 1);
  // The count is 1 because the earlier move of this object has already finished.
  EXPECT_EQ(Tweens::Kill(other->transform()), 1);
  EXPECT_FALSE(again.IsActive());
  EXPECT_TRUE(unrelated.IsActive());
  // One tween left means that the sequence and the tweens of the destroyed object are gone as
  // well.
  EXPECT_EQ(Tweens::KillAll(), 1);
  EXPECT_FALSE(unrelated.IsActive());
  EXPECT_EQ(TweenManager::Current().ActiveCount(), 0u);
}

TEST_F(TweenTest, UnscaledTweensRunWhileTimeIsStopped) {
  float scaled = 0, unscaled = 0;
  FloatTween(scaled, 1, 1);
  // SetUpdate(true) makes the tween ignore the time scale, so it advances while the default one
  // stays at exactly 0.
  Tween u = FloatTween(unscaled, 1, 1).SetUpdate(true).SetEase(Ease::Linear);
  Time::SetTimeScale(0);
  Run(0.5);
  EXPECT_EQ(scaled, 0);
  EXPECT_NEAR(unscaled, 0.5, 1e-4);
  u.Pause();
  Run(0.25);
  EXPECT_NEAR(unscaled, 0.5, 1e-4);
  EXPECT_FALSE(u.IsPlaying());
  u.Play();
  // The 0.5 s before the pause and the 0.5 s here make up the full duration. Time spent paused is
  // not caught up.
  Run(0.5);
  EXPECT_EQ(unscaled, 1);
}

TEST_F(TweenTest, PunchScaleSwingsAndSettles) {
  GameObject* go = GameObject::Create("logo");
  DOPunchScale(go->transform(), Vector3(0.2f), 1, 4, 1).SetEase(Ease::Linear);
  // Four swings of 0.1, 0.2, 0.3 and 0.4 s: to +0.2, to -0.15, to +0.1, back to the start.
  const std::pair<double, float> expected[] = {{0.1, 1.2f}, {0.3, 0.85f}, {0.6, 1.1f}, {1.0, 1.0f}};
  double at = 0;
  for (auto [time, scale] : expected) {
    Run(time - at);
    at = time;
    EXPECT_NEAR(go->transform().localScale().x, scale, 1e-4) << time;
  }
}

TEST_F(TweenTest, FailingCallbackKillsOnlyItsTween) {
  ScopedLogCapture capture;
  float a = 0, b = 0;
  // Throws in the first frame. The exception must end as a log entry and not leave Frame(), which
  // would stop the other tween too.
  Tween bad = FloatTween(a, 1, 1).OnUpdate([] { throw std::runtime_error("broken view"); });
  Tween good = FloatTween(b, 1, 1);
  runner.Frame();
  EXPECT_FALSE(bad.IsActive());
  EXPECT_TRUE(good.IsActive());
  EXPECT_TRUE(capture->Contains(LogLevel::Error, "broken view"));
}

}  // namespace
