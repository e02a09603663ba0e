#pragma once
// The state behind tween handles; only the tween files include this.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/tween.h"

namespace engine::detail {

class SequenceCore;

// Frame times add up with rounding errors; positions this close count as equal, so a tween of
// 0.5 s ends after 30 frames of 1/60 s.
inline constexpr double TimeEpsilon = 1e-9;

class TweenCore {
 public:
  TweenCore(float duration, Ease ease) : duration(duration), ease(ease) {}
  virtual ~TweenCore() = default;
  TweenCore(const TweenCore&) = delete;
  TweenCore& operator=(const TweenCore&) = delete;

  // Settings.
  double duration;
  Ease ease;
  float overshoot = Eases::DefaultOvershoot;
  int loops = 1;  // -1: forever
  LoopType loopType = LoopType::Restart;
  double delay = 0;
  bool unscaled = false;
  std::function<void()> onComplete, onKill, onUpdate;
  int64_t targetId = 0, linkId = 0;
  std::weak_ptr<void> targetLife, linkLife;
  bool hasTarget = false, hasLink = false;

  // State.
  bool killed = false;
  bool completed = false;
  bool paused = false;
  bool started = false;     // start values read
  bool targetLost = false;  // inside a sequence: its target died, skip it
  SequenceCore* parent = nullptr;
  double delayElapsed = 0;
  double position = 0;  // on the tween's own timeline, loops included, delay excluded

  bool Infinite() const { return loops < 0 && duration > 0; }
  double FullDuration() const {
    if (duration <= 0) return 0;
    return loops < 0 ? std::numeric_limits<double>::infinity() : duration * loops;
  }
  bool TargetAlive() const {
    return (!hasTarget || !targetLife.expired()) && (!hasLink || !linkLife.expired());
  }
  bool BoundTo(int64_t id) const { return (hasTarget && targetId == id) || (hasLink && linkId == id); }

  // Moves to a position on the tween's timeline: applies the value, then OnUpdate, then
  // OnComplete when the end is reached.
  void Goto(double fullPosition);
  // Advances a tween that is not inside a sequence: delay, position, completion and auto kill.
  void Advance(double dt);
  void Complete();
  void Kill();
  // Back to the start value without callbacks, for a sequence starting its next loop.
  virtual void Rewind();
  // The object died: tweens inside a sequence that belong to it stop being driven.
  virtual void ForgetTarget(int64_t /*id*/) {}

 protected:
  // A callback may kill the tween or move it elsewhere; then the move in progress stops.
  bool Stale(uint64_t serial) const { return killed || serial != gotoSerial_; }
  virtual void Startup() {}
  // Applies loop `loop` at `local` seconds into it (already reversed for yoyo backward loops).
  virtual void ApplyAt(int64_t loop, double local, uint64_t serial) = 0;
  virtual void OnKilled() {}
  // Eased progress of `local` within one loop.
  double Progress(double local) const;

  uint64_t gotoSerial_ = 0;
};

class SequenceCore final : public TweenCore {
 public:
  SequenceCore() : TweenCore(0, Ease::Linear) {}

  // Adding is only possible before the sequence starts; false (with a warning) otherwise.
  bool Insert(double at, const std::shared_ptr<TweenCore>& tween);
  bool InsertCallback(double at, std::function<void()> callback);
  bool Prepend(double interval);
  bool Extend(double interval);  // an interval at the end
  double lastInsert = 0;         // where Join puts the next tween

  void Rewind() override;
  void ForgetTarget(int64_t id) override;

 private:
  struct Item {
    double start;
    std::shared_ptr<TweenCore> tween;
    std::function<void()> callback;
  };
  bool CanAdd() const;
  void RewindChildren();
  void Place(Item item);
  void ApplyAt(int64_t loop, double local, uint64_t serial) override;
  void OnKilled() override;
  // Plays the children between two positions of one loop, forwards or backwards.
  void Evaluate(double from, double to, uint64_t serial);

  std::vector<Item> items_;  // by start, then insertion order
  bool freshPass_ = true;    // callbacks at the pass's first position have not run yet
  int64_t lastLoop_ = 0;
  double lastLocal_ = 0;
};

}  // namespace engine::detail
