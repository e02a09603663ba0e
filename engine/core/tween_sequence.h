#pragma once
// Sequences: tweens, intervals and callbacks placed on one timeline and played as one tween.
// A tween added to a sequence is driven by it from then on; add tweens before the sequence
// starts playing (the first frame after its creation), later additions are refused with a warning.
#include <functional>
#include <memory>

#include "engine/core/tween.h"

namespace engine {

class Sequence final : public TweenOptions<Sequence> {
 public:
  Sequence() = default;  // empty; Tweens::Sequence() makes a playing one
  explicit Sequence(std::shared_ptr<detail::TweenCore> core) : TweenOptions(std::move(core)) {}

  // At the end of the timeline.
  Sequence& Append(const TweenHandle& tween);
  // At the same time as the last tween, interval or callback added.
  Sequence& Join(const TweenHandle& tween);
  Sequence& Insert(float atPosition, const TweenHandle& tween);
  Sequence& AppendInterval(float seconds);
  // Moves everything added so far later by `seconds`.
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float atPosition, std::function<void()> callback);
};

namespace Tweens {
// A new, empty sequence; its ease is Linear unless set.
engine::Sequence Sequence();
}  // namespace Tweens

}  // namespace engine
