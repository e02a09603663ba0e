/*
 * Moves single tweens along their timelines, writes the animated values through setters and gives
 * handles control over them. TweenManager calls Advance once a frame; Advance uses up the delay
 * and hands the rest to Goto, which turns the position into a loop and a time within it for the
 * subclass's ApplyAt. A sequence calls Goto on its children directly, which is why Advance,
 * Complete and the handle controls turn away a tween with a parent. Callbacks can re-enter this
 * code, so Goto checks between its steps whether its move still counts.
 */
#include "engine/core/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/tween_core.h"
#include "engine/core/tween_manager.h"

namespace engine {
namespace detail {

double TweenCore::Progress(double local) const {
  double t = duration > 0 ? local / duration : 1.0;
  return Eases::Evaluate(ease, static_cast<float>(t), overshoot);
}

// Turns a position over all loops into a loop number and a time inside it. With duration 2 and 3
// loops, position 2.5 becomes loop 1 at 0.5; a yoyo tween plays that loop backwards, so it applies
// 1.5. Position 6 is the end and becomes loop 2 at 2.
void TweenCore::Goto(double fullPosition) {
  // A nested Goto or Rewind from a callback raises gotoSerial_ again, which makes this serial
  // stale and ends the outer move before it can overwrite the newer one.
  const uint64_t serial = ++gotoSerial_;
  if (!started) {
    started = true;
    Startup();
    if (Stale(serial)) return;
  }
  const double full = FullDuration();
  const bool atEnd = fullPosition + TimeEpsilon >= full;
  const double pos = atEnd ? full : std::max(fullPosition, 0.0);
  position = pos;
  int64_t loop;
  double local;
  if (duration <= 0 || atEnd) {
    // At the end the division below would give one loop too many, 6 / 2 = 3 at time 0, and the
    // value would jump back to the start.
    loop = duration <= 0 ? 0 : loops - 1;
    local = duration;
  } else {
    // The epsilon lifts a position just short of a boundary into the next loop; the subtraction
    // can then come out slightly negative, hence the clamp to 0.
    loop = static_cast<int64_t>(std::floor((pos + TimeEpsilon) / duration));
    local = std::max(pos - static_cast<double>(loop) * duration, 0.0);
  }
  if (loopType == LoopType::Yoyo && loop % 2 == 1) local = duration - local;
  ApplyAt(loop, std::max(local, 0.0), serial);
  if (Stale(serial)) return;
  if (onUpdate) {
    onUpdate();
    if (Stale(serial)) return;
  }
  if (!atEnd) {
    // Moving back from the end arms onComplete again, while staying at the end does not repeat it.
    completed = false;
  } else if (!completed) {
    completed = true;
    if (onComplete) onComplete();
  }
}

void TweenCore::Advance(double dt) {
  if (killed || paused || parent) return;
  if (!TargetAlive()) {
    Kill();
    return;
  }
  if (delayElapsed < delay) {
    delayElapsed += dt;
    if (delayElapsed + TimeEpsilon < delay) return;
    // Time beyond the delay goes to the tween: with delay 0.5, 0.49 elapsed and dt 0.02, the tween
    // starts at 0.01.
    dt = std::max(delayElapsed - delay, 0.0);
    delayElapsed = delay;
  }
  Goto(position + dt);
  // onComplete may have killed the tween or moved it back; in the second case completed is false
  // and the tween lives on.
  if (!killed && completed) Kill();
}

void TweenCore::Complete() {
  if (killed || parent || Infinite()) return;
  delayElapsed = delay;
  Goto(FullDuration());
  if (!killed && completed) Kill();
}

void TweenCore::Kill() {
  if (killed) return;
  // Set first, so a Kill from inside the callbacks returns at once and a Goto still running sees
  // itself as stale. For a sequence, OnKilled ends the children before its own onKill runs.
  killed = true;
  OnKilled();
  if (onKill) onKill();
}

// started stays set, so the next pass reuses the start value read the first time. A tween that has
// not started is left alone, as it has no start value to write.
void TweenCore::Rewind() {
  if (!started) return;
  ++gotoSerial_;
  position = 0;
  completed = false;
  ApplyAt(0, 0, gotoSerial_);
}

namespace {

float LerpValue(float a, float b, double f) { return static_cast<float>(a + (b - a) * f); }
int LerpValue(int a, int b, double f) { return static_cast<int>(std::lround(a + (b - a) * f)); }
Vector2 LerpValue(const Vector2& a, const Vector2& b, double f) { return a + (b - a) * static_cast<float>(f); }
Vector3 LerpValue(const Vector3& a, const Vector3& b, double f) { return a + (b - a) * static_cast<float>(f); }
Color LerpValue(const Color& a, const Color& b, double f) { return Color::LerpUnclamped(a, b, static_cast<float>(f)); }

template <class T>
class ValueTweenCore final : public TweenCore {
 public:
  ValueTweenCore(std::function<T()> getter, std::function<void(T)> setter, T end, float duration)
      : TweenCore(duration, Ease::OutQuad), getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}

 private:
  void Startup() override { start_ = getter_(); }
  void ApplyAt(int64_t loop, double local, uint64_t) override {
    double f = Progress(local);
    // Each incremental loop goes on from where the previous one ended.
    if (loopType == LoopType::Incremental) f += static_cast<double>(loop);
    // From 10 to 14, the second incremental loop at progress 0.5 has f = 1.5 and sets 16.
    setter_(LerpValue(start_, end_, f));
  }

  std::function<T()> getter_;
  std::function<void(T)> setter_;
  T start_{};
  T end_;
};

class AlphaTweenCore final : public TweenCore {
 public:
  AlphaTweenCore(std::function<Color()> getter, std::function<void(Color)> setter, float end, float duration)
      : TweenCore(duration, Ease::OutQuad), getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}

 private:
  void Startup() override { start_ = getter_().a; }
  void ApplyAt(int64_t loop, double local, uint64_t) override {
    double f = Progress(local);
    if (loopType == LoopType::Incremental) f += static_cast<double>(loop);
    Color c = getter_();
    c.a = LerpValue(start_, end_, f);
    setter_(c);
  }

  std::function<Color()> getter_;
  std::function<void(Color)> setter_;
  float start_ = 0;
  float end_;
};

// Plays a fixed list of swings worked out in the constructor; ApplyAt finds the one that covers
// the local time and eases from the previous offset to its own. With punch length 1, vibrato 10,
// duration 0.5 and elasticity 1 there are 5 swings with offset lengths 1, 0.8, 0.6, 0.4 and 0, odd
// indices pointing backwards. The loop number is not used, so incremental loops act like Restart.
class PunchTweenCore final : public TweenCore {
 public:
  PunchTweenCore(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch,
                 float duration, int vibrato, float elasticity)
      : TweenCore(duration, Ease::OutQuad), getter_(std::move(getter)), setter_(std::move(setter)) {
    elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    float strength = Magnitude(punch);
    // At least two, because the last swing goes to zero and a single one would not move at all.
    int swings = std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
    float decay = strength / static_cast<float>(swings);
    // Later swings last longer, so the shake slows down as it dies out.
    double sum = 0;
    for (int i = 0; i < swings; ++i) {
      double d = static_cast<double>(i + 1) / swings;
      segments_.push_back({d, Vectors::zero});
      sum += d;
    }
    for (int i = 0; i < swings; ++i) {
      auto& s = segments_[i];
      s.duration *= static_cast<double>(duration) / sum;
      if (i == swings - 1) {
        s.offset = Vectors::zero;
      } else if (i == 0) {
        s.offset = punch;
      } else if (i % 2 == 1) {
        s.offset = -ClampMagnitude(punch, strength * elasticity);
      } else {
        s.offset = ClampMagnitude(punch, strength);
      }
      strength -= decay;
    }
  }

 private:
  struct Segment {
    double duration;
    Vector3 offset;
  };
  void Startup() override { start_ = getter_(); }
  void ApplyAt(int64_t, double local, uint64_t) override {
    Vector3 from = Vectors::zero;
    double segStart = 0;
    for (size_t i = 0; i < segments_.size(); ++i) {
      const auto& s = segments_[i];
      bool last = i + 1 == segments_.size();
      // The last swing takes whatever time remains, since rounding can leave the sum of the
      // segments just under local.
      if (local <= segStart + s.duration || last) {
        double t = s.duration > 0 ? std::clamp((local - segStart) / s.duration, 0.0, 1.0) : 1.0;
        float e = Eases::Evaluate(ease, static_cast<float>(t), overshoot);
        setter_(start_ + from + (s.offset - from) * e);
        return;
      }
      segStart += s.duration;
      from = s.offset;
    }
  }

  std::function<Vector3()> getter_;
  std::function<void(Vector3)> setter_;
  std::vector<Segment> segments_;
  Vector3 start_{0};
};

Tween Register(std::shared_ptr<TweenCore> core) {
  TweenManager::Current().Add(core);
  return Tween(std::move(core));
}

}  // namespace
}  // namespace detail

// ---- handles ----

void TweenHandle::Kill(bool complete) const {
  if (!core_ || core_->parent) return;
  if (complete) core_->Complete();
  // Needed for infinite loops, which Complete skips; a tween that Complete has already killed is
  // not affected.
  core_->Kill();
}
void TweenHandle::Complete() const {
  if (core_) core_->Complete();
}
void TweenHandle::Pause() const {
  if (core_ && !core_->parent) core_->paused = true;
}
void TweenHandle::Play() const {
  if (core_ && !core_->parent) core_->paused = false;
}
bool TweenHandle::IsActive() const { return core_ && !core_->killed; }
bool TweenHandle::IsPlaying() const { return IsActive() && !core_->paused && !core_->completed; }
float TweenHandle::Duration(bool includeLoops) const {
  if (!core_) return 0;
  return static_cast<float>(includeLoops ? core_->FullDuration() : core_->duration);
}
void TweenHandle::ApplyEase(Ease ease, float overshoot) {
  if (!core_ || core_->parent) return;
  core_->ease = ease;
  core_->overshoot = overshoot;
}
// Locked after the start, because the current position is split into loops by these settings. 0
// loops become 1 and any negative count becomes -1.
void TweenHandle::ApplyLoops(int loops, LoopType type) {
  if (!core_ || core_->parent || core_->started) return;
  core_->loops = loops < 0 ? -1 : std::max(loops, 1);
  core_->loopType = type;
}
void TweenHandle::ApplyDelay(float seconds) {
  if (!core_ || core_->parent || core_->started) return;
  core_->delay = std::max(0.0f, seconds);
}
void TweenHandle::ApplyUpdate(bool unscaledTime) {
  if (core_ && !core_->parent) core_->unscaled = unscaledTime;
}
void TweenHandle::ApplyTarget(Object& target) {
  if (!core_ || core_->parent) return;
  core_->targetId = target.GetInstanceID();
  core_->targetLife = target.LifeToken();
  core_->hasTarget = true;
  TweenManager::Current().Watch(target);
}
void TweenHandle::ApplyLink(GameObject& owner) {
  if (!core_ || core_->parent) return;
  core_->linkId = owner.GetInstanceID();
  core_->linkLife = owner.LifeToken();
  core_->hasLink = true;
  TweenManager::Current().Watch(owner);
}
void TweenHandle::ApplyOnComplete(std::function<void()> action) {
  if (core_ && !core_->parent) core_->onComplete = std::move(action);
}
void TweenHandle::ApplyOnKill(std::function<void()> action) {
  if (core_ && !core_->parent) core_->onKill = std::move(action);
}
void TweenHandle::ApplyOnUpdate(std::function<void()> action) {
  if (core_ && !core_->parent) core_->onUpdate = std::move(action);
}

// ---- factories ----

namespace Tweens {

template <class T>
Tween To(std::type_identity_t<std::function<T()>> getter, std::type_identity_t<std::function<void(T)>> setter,
         T endValue, float duration) {
  return detail::Register(
      std::make_shared<detail::ValueTweenCore<T>>(std::move(getter), std::move(setter), endValue, duration));
}
// The template body lives in this file, so another value type needs a LerpValue overload, an
// instantiation here and its extern line in the header.
template Tween To<float>(std::function<float()>, std::function<void(float)>, float, float);
template Tween To<int>(std::function<int()>, std::function<void(int)>, int, float);
template Tween To<Vector2>(std::function<Vector2()>, std::function<void(Vector2)>, Vector2, float);
template Tween To<Vector3>(std::function<Vector3()>, std::function<void(Vector3)>, Vector3, float);
template Tween To<Color>(std::function<Color()>, std::function<void(Color)>, Color, float);

Tween ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha, float duration) {
  return detail::Register(
      std::make_shared<detail::AlphaTweenCore>(std::move(getter), std::move(setter), endAlpha, duration));
}

Tween Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch, float duration,
            int vibrato, float elasticity) {
  return detail::Register(std::make_shared<detail::PunchTweenCore>(std::move(getter), std::move(setter), punch,
                                                                   duration, vibrato, elasticity));
}

}  // namespace Tweens
}  // namespace engine
