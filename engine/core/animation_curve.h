#pragma once
// A keyframe curve evaluated like the animation curves the game's tuning was authored with:
// cubic Hermite segments between keys with per-key in and out tangents; before the first key
// and after the last the curve holds the end values. An infinite tangent makes a step.
#include <cstddef>
#include <initializer_list>
#include <vector>

namespace engine {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys are sorted by time.
  AnimationCurve(std::initializer_list<Keyframe> keys);
  explicit AnimationCurve(std::vector<Keyframe> keys);

  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve Constant(float timeStart, float timeEnd, float value);
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
  // Over 0..1, as renderers use them for widths and sizes.
  static AnimationCurve Constant(float value) { return Constant(0, 1, value); }
  static AnimationCurve Linear(float start, float end) { return Linear(0, start, 1, end); }

  // 0 for a curve without keys.
  float Evaluate(float time) const;
  void AddKey(const Keyframe& key);
  const std::vector<Keyframe>& keys() const { return keys_; }
  size_t length() const { return keys_.size(); }

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace engine
