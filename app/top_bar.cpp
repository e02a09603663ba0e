/*
 * Writes the coin and gem counters, either at once or as an animated count. OnEnable writes them
 * immediately, and from Start on each profile change leads to UpdateLabels, which rebuilds the
 * single sequence. The old balance is not stored anywhere: it is read back from the label texts,
 * so the count starts from what the player sees.
 */
#include "app/top_bar.h"

#include <charconv>

#include "engine/core/tween_shortcuts.h"
#include "engine/ui/localization.h"
#include "engine/ui/text.h"
#include "model/profile.h"

namespace golf {
namespace {

// The counters only ever hold whole numbers; anything else counts from 0.
int ParseCounter(const engine::Text* text) {
  if (!text) return 0;
  int value = 0;
  // Without leading digits from_chars leaves value at 0, which covers an empty label.
  std::from_chars(text->text.data(), text->text.data() + text->text.size(), value);
  return value;
}

}  // namespace

void TopBar::UpdateLabelsImmediate(int coinsCount, int gemsCount) {
  const Profile& profile = Profile::Instance();
  // The two arguments are independent: (500, -1) shows 500 coins and the profile's gems.
  if (CoinsText) CoinsText->text = std::to_string(coinsCount == -1 ? profile.Coins : coinsCount);
  if (GemsText) GemsText->text = std::to_string(gemsCount == -1 ? profile.Gems : gemsCount);
}

void TopBar::UpdateLabels() {
  // A running count would keep writing to the same labels. Killed at 140 on its way from 100 to
  // 200, it leaves 140, and a new balance of 250 is then counted from there.
  sequence.Kill();
  ResetTextScales();
  sequence = engine::Tweens::Sequence();
  sequence.SetLink(gameObject());
  sequence.AppendInterval(UpdateDelay);
  const Profile& profile = Profile::Instance();
  const int oldCoins = ParseCounter(CoinsText);
  const int oldGems = ParseCounter(GemsText);
  if (CoinsText && oldCoins != profile.Coins) {
    AnimateReward(oldCoins, profile.Coins, *CoinsText, CoinsCountDuration, PulseTime, CoinsPulseCount, PulseScale);
  }
  // Appended behind the coins: with both changed, coins count from 1.4 s to 2.4 s and gems from
  // 2.4 s to 3.0 s. If the coins are unchanged, gems start at 1.4 s.
  if (GemsText && oldGems != profile.Gems) {
    AnimateReward(oldGems, profile.Gems, *GemsText, GemsCountDuration, PulseTime, GemsPulseCount, PulseScale);
  }
}

void TopBar::AnimateReward(int oldValue, int newValue, engine::Text& textMesh, float duration, float pulseTime,
                           int pulseCount, float pulseScale) {
  engine::Text* text = &textMesh;
  // Has to be read before the count is appended: it is the count's starting time, on which the
  // pulses are placed.
  const float start = sequence.Duration(false);
  sequence.Append(engine::Tweens::To<int>([oldValue] { return oldValue; },
                                          [text](int v) { text->text = std::to_string(v); }, newValue, duration)
                      .SetEase(engine::Ease::Linear));
  engine::Transform& t = textMesh.transform();
  for (int i = 0; i < pulseCount; ++i) {
    // Spreads the pulses evenly over the count. Seven in 1 s start about 0.143 s apart and take
    // 0.1 s each, up and down, so one ends before the next begins; a longer pulseTime could make
    // them overlap.
    const float at = start + static_cast<float>(i) * duration / static_cast<float>(pulseCount);
    sequence.Insert(at, engine::DOScale(t, pulseScale, pulseTime));
    sequence.Insert(at + pulseTime, engine::DOScale(t, 1.0f, pulseTime));
  }
}

void TopBar::ResetTextScales() {
  // A count cut short may leave a counter mid-pulse.
  if (CoinsText) CoinsText->transform().SetLocalScale({1, 1, 1});
  if (GemsText) GemsText->transform().SetLocalScale({1, 1, 1});
}

void TopBar::SetDefaultView() {
  if (DescriptionText) DescriptionText->gameObject().SetActive(false);
}

// The term is a localization key, not the text to display.
void TopBar::SetCustomView(const std::string& term) {
  if (DescriptionText) {
    DescriptionText->gameObject().SetActive(true);
    DescriptionText->SetTerm(term);
  }
  if (settingsButton) settingsButton->SetActive(false);
}

void TopBar::OnEnable() {
  if (allowAutoUpdateLabels) UpdateLabelsImmediate(-1, -1);
}

void TopBar::Start() {
  profileSubscription = Profile::Instance().ProfileChanged.Subscribe([this] {
    // The flag is checked at each change, so the owner can switch automatic updates on or off at
    // any time.
    if (allowAutoUpdateLabels) UpdateLabels();
  });
}

void TopBar::OnDestroy() {
  // The subscription and the sequence both reach back into this object and its labels, so both end
  // with it.
  profileSubscription.Dispose();
  sequence.Kill();
}

}  // namespace golf
