/*
 * Builds one shared timeline of child tweens and callbacks and plays it. The Sequence methods
 * forward to SequenceCore, which accepts items until it starts and keeps them sorted by start. In
 * play, Goto calls ApplyAt, which finishes the loops in between and lets Evaluate move the
 * children from lastLocal_ to the new time. lastLoop_, lastLocal_ and freshPass_ remember where
 * the previous step stopped, so the next one can tell which callbacks are due. Children may be
 * sequences themselves.
 */
#include "engine/core/tween_sequence.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/tween_core.h"
#include "engine/core/tween_manager.h"

namespace engine {
namespace detail {

bool SequenceCore::CanAdd() const {
  if (started || killed) {
    Debug::LogWarning("A sequence can only be changed before it starts playing");
    return false;
  }
  return true;
}

void SequenceCore::Place(Item item) {
  // After every item with the same start, so ties keep the order they were added in.
  auto it = std::upper_bound(items_.begin(), items_.end(), item.start,
                             [](double s, const Item& i) { return s < i.start; });
  // The start already includes the child's delay: a 2 s tween with delay 0.5 inserted at 3 starts
  // at 3.5 and ends at 5.5, while lastInsert stays 3 for Join.
  double end = item.start + (item.tween ? item.tween->FullDuration() : 0.0);
  items_.insert(it, std::move(item));
  duration = std::max(duration, end);
}

bool SequenceCore::Insert(double at, const std::shared_ptr<TweenCore>& tween) {
  if (!CanAdd()) return false;
  if (!tween || tween.get() == this || tween->killed || tween->parent || tween->started) {
    Debug::LogWarning("Only a new tween that is not in a sequence yet can be added to a sequence");
    return false;
  }
  if (tween->Infinite()) {
    Debug::LogWarning("A tween with infinite loops plays its loop once inside a sequence");
    tween->loops = 1;
  }
  // From here the manager stops advancing the child and drops it from its list; the item's shared
  // pointer keeps it alive.
  tween->parent = this;
  lastInsert = std::max(0.0, at);
  // The tween's own delay keeps its meaning: it starts that much later on the timeline.
  Place({lastInsert + tween->delay, tween, nullptr});
  return true;
}

bool SequenceCore::InsertCallback(double at, std::function<void()> callback) {
  if (!CanAdd()) return false;
  lastInsert = std::max(0.0, at);
  Place({lastInsert, nullptr, std::move(callback)});
  return true;
}

bool SequenceCore::Prepend(double interval) {
  if (!CanAdd()) return false;
  interval = std::max(0.0, interval);
  for (auto& i : items_) i.start += interval;
  duration += interval;
  lastInsert += interval;
  return true;
}

bool SequenceCore::Extend(double interval) {
  if (!CanAdd()) return false;
  // Taken before the growth, so with duration 2 and interval 1 a Join starts at 2 and an Append at
  // 3.
  lastInsert = duration;
  duration += std::max(0.0, interval);
  return true;
}

// Steps through whole loops one by one, so a long frame still reaches the callbacks and child ends
// in between. With duration 2, going from 1.5 to 4.5 plays 1.5 to 2, rewinds, plays 0 to 2,
// rewinds and plays 0 to 0.5; with yoyo it plays 1.5 to 2, 2 to 0 and 0 to 0.5.
void SequenceCore::ApplyAt(int64_t loop, double local, uint64_t serial) {
  const double d = duration;
  double target = local;
  // The ease bends the time of the sequence as a whole; back and elastic curves leave 0..1, hence
  // the clamp.
  if (ease != Ease::Linear && d > 0) target = std::clamp(Progress(local) * d, 0.0, d);
  const bool yoyo = loopType == LoopType::Yoyo;
  if (loop < lastLoop_) {
    // Only a parent sequence playing backwards gets here; replay this loop from its start.
    RewindChildren();
    freshPass_ = true;
    lastLocal_ = 0;
    lastLoop_ = loop;
  }
  while (lastLoop_ < loop) {
    double loopEnd = yoyo && lastLoop_ % 2 == 1 ? 0.0 : d;
    Evaluate(lastLocal_, loopEnd, serial);
    if (Stale(serial)) return;
    ++lastLoop_;
    if (yoyo) {
      // freshPass_ stays false, so a callback right at the turning point does not run again on the
      // way back.
      lastLocal_ = loopEnd;  // turns round where it is
    } else {
      RewindChildren();
      lastLocal_ = 0;
      freshPass_ = true;
    }
  }
  Evaluate(lastLocal_, target, serial);
}

void SequenceCore::Evaluate(double from, double to, uint64_t serial) {
  if (to >= from) {
    for (size_t i = 0; i < items_.size(); ++i) {
      Item& item = items_[i];
      if (item.callback) {
        // On a fresh pass a callback at the very start counts; later steps take those strictly
        // after from, since one at from ran in the previous step.
        bool ahead = item.start > from + TimeEpsilon || (freshPass_ && item.start <= from + TimeEpsilon);
        if (ahead && item.start <= to + TimeEpsilon) {
          item.callback();
          if (Stale(serial)) return;
        }
        continue;
      }
      TweenCore& child = *item.tween;
      // A child not reached yet is left untouched, so it reads its start value when its turn
      // comes.
      if (to + TimeEpsilon < item.start || child.targetLost) continue;
      if (!child.TargetAlive()) {
        child.targetLost = true;
        continue;
      }
      double childPos = std::clamp(to - item.start, 0.0, child.FullDuration());
      // A child that already stands at childPos is skipped, unless it is at its end but not
      // completed: a zero-length child after a rewind is in that state and must run onComplete
      // again.
      if (child.started && child.position == childPos && (child.completed || childPos < child.FullDuration())) continue;
      child.Goto(childPos);
      if (Stale(serial)) return;
    }
    freshPass_ = false;
  } else {
    for (size_t i = items_.size(); i-- > 0;) {
      Item& item = items_[i];
      if (item.callback) {
        // Includes to but not from, as the callback at from ran when playback got there.
        if (item.start + TimeEpsilon >= to && item.start + TimeEpsilon < from) {
          item.callback();
          if (Stale(serial)) return;
        }
        continue;
      }
      TweenCore& child = *item.tween;
      if (!child.started || from < item.start || child.targetLost) continue;
      if (!child.TargetAlive()) {
        child.targetLost = true;
        continue;
      }
      double childPos = std::clamp(to - item.start, 0.0, child.FullDuration());
      if (child.position == childPos) continue;
      child.Goto(childPos);
      if (Stale(serial)) return;
    }
  }
  lastLocal_ = to;
}

void SequenceCore::RewindChildren() {
  // Latest first, so each value ends on the start of the earliest tween that animates it.
  for (size_t i = items_.size(); i-- > 0;) {
    auto& t = items_[i].tween;
    if (t && !t->targetLost && t->TargetAlive()) t->Rewind();
  }
}

// Resets the state without the base version's ApplyAt, which would run callbacks at time 0 here.
void SequenceCore::Rewind() {
  RewindChildren();
  ++gotoSerial_;
  position = 0;
  completed = false;
  freshPass_ = true;
  lastLoop_ = 0;
  lastLocal_ = 0;
}

void SequenceCore::ForgetTarget(int64_t id) {
  for (auto& i : items_) {
    if (!i.tween) continue;
    if (i.tween->BoundTo(id)) i.tween->targetLost = true;
    i.tween->ForgetTarget(id);
  }
}

// The handles of children ignore Kill, so this is where they end together with the sequence.
void SequenceCore::OnKilled() {
  for (auto& i : items_) {
    if (i.tween) i.tween->Kill();
  }
}

}  // namespace detail

namespace {
detail::SequenceCore* CoreOf(const std::shared_ptr<detail::TweenCore>& core) {
  return dynamic_cast<detail::SequenceCore*>(core.get());
}
}  // namespace

Sequence& Sequence::Append(const TweenHandle& tween) {
  if (auto* s = CoreOf(core_)) s->Insert(s->duration, tween.core());
  return *this;
}
Sequence& Sequence::Join(const TweenHandle& tween) {
  if (auto* s = CoreOf(core_)) s->Insert(s->lastInsert, tween.core());
  return *this;
}
Sequence& Sequence::Insert(float atPosition, const TweenHandle& tween) {
  if (auto* s = CoreOf(core_)) s->Insert(atPosition, tween.core());
  return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
  if (auto* s = CoreOf(core_)) s->Extend(seconds);
  return *this;
}
Sequence& Sequence::PrependInterval(float seconds) {
  if (auto* s = CoreOf(core_)) s->Prepend(seconds);
  return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  if (auto* s = CoreOf(core_)) s->InsertCallback(s->duration, std::move(callback));
  return *this;
}
Sequence& Sequence::InsertCallback(float atPosition, std::function<void()> callback) {
  if (auto* s = CoreOf(core_)) s->InsertCallback(atPosition, std::move(callback));
  return *this;
}

namespace Tweens {
engine::Sequence Sequence() {
  auto core = std::make_shared<detail::SequenceCore>();
  // The sequence starts playing in its first tween stage, and an empty one without a delay ends
  // there, so items have to be added before that.
  TweenManager::Current().Add(core);
  return engine::Sequence(std::move(core));
}
}  // namespace Tweens

}  // namespace engine
