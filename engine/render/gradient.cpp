/*
 * Looks up a colour and an alpha along the gradient from two independent key lists that share one
 * lookup. SetKeys leaves both lists non-empty and in time order, and the lookup depends on that.
 */
#include "engine/render/gradient.h"

#include <algorithm>

namespace engine {
namespace {
template <class Key, class Get, class Mix>
auto EvaluateKeys(const std::vector<Key>& keys, float t, Get get, Mix mix) {
  if (t <= keys.front().time) return get(keys.front());
  if (t >= keys.back().time) return get(keys.back());
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      float span = keys[i].time - keys[i - 1].time;
      // With keys at 0.2 and 0.6, t = 0.3 gives 0.1 / 0.4 = 0.25.
      float f = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
      return mix(get(keys[i - 1]), get(keys[i]), f);
    }
  }
  return get(keys.back());
}
}  // namespace

Gradient::Gradient(const Color& start, const Color& end)
    : colorKeys_{{start, 0.0f}, {end, 1.0f}}, alphaKeys_{{start.a, 0.0f}, {end.a, 1.0f}} {}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
  if (colorKeys.empty()) colorKeys = {{Color::White(), 0.0f}};
  if (alphaKeys.empty()) alphaKeys = {{1.0f, 0.0f}};
  // Stable, so two keys at 0.5 keep their given order and make a hard step: the first one answers
  // at 0.5, the second just after it.
  std::stable_sort(colorKeys.begin(), colorKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
  std::stable_sort(alphaKeys.begin(), alphaKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
  colorKeys_ = std::move(colorKeys);
  alphaKeys_ = std::move(alphaKeys);
}

Color Gradient::Evaluate(float t) const {
  Color c = EvaluateKeys(colorKeys_, t, [](const GradientColorKey& k) { return k.color; },
                         [](const Color& a, const Color& b, float f) { return Color::Lerp(a, b, f); });
  // Overwrites the alpha that came with the colour keys.
  c.a = EvaluateKeys(alphaKeys_, t, [](const GradientAlphaKey& k) { return k.alpha; },
                     [](float a, float b, float f) { return Mathf::Lerp(a, b, f); });
  return c;
}

}  // namespace engine
