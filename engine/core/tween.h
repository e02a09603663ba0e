#pragma once
// Tweens: values animated over time by the frame loop (after coroutines, before LateUpdate).
//
// A tween starts playing when created and advances in the tween stage of every frame, in scaled
// time unless SetUpdate(true). It reads its start value when it really starts (after its delay,
// or when its sequence reaches it), so tweens chained in a sequence pick up where the previous
// one left off. A finished tween is killed: its handle stays valid but IsActive() turns false.
// Handles are cheap shared references; every operation on an empty or dead handle does nothing.
// A tween inside a sequence is driven by the sequence and ignores its own controls.
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/math.h"
#include "engine/core/tween_ease.h"

namespace engine {

class Object;
class GameObject;

// Restart: every loop from the start. Yoyo: every other loop backwards. Incremental: every loop
// continues from where the previous one ended (sequences treat it as Restart).
enum class LoopType { Restart, Yoyo, Incremental };

namespace detail {
class TweenCore;
}

class TweenHandle {
 public:
  // With complete, the tween first jumps to its end and calls OnComplete (not for infinite loops).
  void Kill(bool complete = false) const;
  // Jumps to the end, calls OnComplete and kills the tween; nothing for infinite loops.
  void Complete() const;
  void Pause() const;
  void Play() const;
  bool IsActive() const;
  bool IsPlaying() const;  // active, started or waiting for its delay, not paused
  // Seconds without the delay; infinity for infinite loops when includeLoops.
  float Duration(bool includeLoops = true) const;

  const std::shared_ptr<detail::TweenCore>& core() const { return core_; }
  friend bool operator==(const TweenHandle& a, const TweenHandle& b) { return a.core_ == b.core_; }

 protected:
  TweenHandle() = default;
  explicit TweenHandle(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}
  // Settings; ignored once the tween is inside a sequence.
  void ApplyEase(Ease ease, float overshoot);
  void ApplyLoops(int loops, LoopType type);
  void ApplyDelay(float seconds);
  void ApplyUpdate(bool unscaledTime);
  void ApplyTarget(Object& target);
  void ApplyLink(GameObject& owner);
  void ApplyOnComplete(std::function<void()> action);
  void ApplyOnKill(std::function<void()> action);
  void ApplyOnUpdate(std::function<void()> action);

  std::shared_ptr<detail::TweenCore> core_;
};

// The chainable settings, returning the handle's own type.
template <class Self>
class TweenOptions : public TweenHandle {
 public:
  Self& SetEase(Ease ease, float overshoot = Eases::DefaultOvershoot) { ApplyEase(ease, overshoot); return Me(); }
  // loops = -1 repeats forever.
  Self& SetLoops(int loops, LoopType type = LoopType::Restart) { ApplyLoops(loops, type); return Me(); }
  Self& SetDelay(float seconds) { ApplyDelay(seconds); return Me(); }
  // true: advance in unscaled time, so the tween runs while the game is paused (timeScale 0).
  Self& SetUpdate(bool unscaledTime) { ApplyUpdate(unscaledTime); return Me(); }
  // The tween belongs to the target: Tweens::Kill(target) finds it and it dies with the target.
  Self& SetTarget(Object& target) { ApplyTarget(target); return Me(); }
  // The tween dies with the object, without becoming its target.
  Self& SetLink(GameObject& owner) { ApplyLink(owner); return Me(); }
  Self& OnComplete(std::function<void()> action) { ApplyOnComplete(std::move(action)); return Me(); }
  Self& OnKill(std::function<void()> action) { ApplyOnKill(std::move(action)); return Me(); }
  Self& OnUpdate(std::function<void()> action) { ApplyOnUpdate(std::move(action)); return Me(); }

 protected:
  TweenOptions() = default;
  explicit TweenOptions(std::shared_ptr<detail::TweenCore> core) : TweenHandle(std::move(core)) {}

 private:
  Self& Me() { return static_cast<Self&>(*this); }
};

class Tween final : public TweenOptions<Tween> {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<detail::TweenCore> core) : TweenOptions(std::move(core)) {}
  // Any handle, a sequence included, can be kept as a plain Tween.
  Tween(const TweenHandle& other) : TweenOptions(other.core()) {}
};

namespace Tweens {

// Tweens a value from its current one (read when the tween starts) to endValue. The value type
// is taken from endValue: float, int (rounded), Vector2, Vector3 or Color.
template <class T>
Tween To(std::type_identity_t<std::function<T()>> getter, std::type_identity_t<std::function<void(T)>> setter,
         T endValue, float duration);
extern template Tween To<float>(std::function<float()>, std::function<void(float)>, float, float);
extern template Tween To<int>(std::function<int()>, std::function<void(int)>, int, float);
extern template Tween To<Vector2>(std::function<Vector2()>, std::function<void(Vector2)>, Vector2, float);
extern template Tween To<Vector3>(std::function<Vector3()>, std::function<void(Vector3)>, Vector3, float);
extern template Tween To<Color>(std::function<Color()>, std::function<void(Color)>, Color, float);

// Tweens only the alpha of a colour; red, green and blue are read anew every frame, so another
// tween may change them meanwhile.
Tween ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha, float duration);

// Shakes a vector around its start value and settles back on it: the first swing goes to
// start + punch, then swings back and forth `vibrato` times per second, each smaller, the
// backswings scaled by elasticity (0..1).
Tween Punch(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 punch, float duration,
            int vibrato = 10, float elasticity = 1);

}  // namespace Tweens

}  // namespace engine
