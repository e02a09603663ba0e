/*
 * Keeps a club's level and card count and slides the bar to each new share of the cards that level
 * needs. SetCards starts the slide, and the end of the slide picks the fill sprite and raises the
 * events. The needed count comes from currentLevel, so SetLevel has to run before SetCards when
 * both change.
 */
#include "economy/club_progress.h"

#include <charconv>

#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace golf {

int ClubProgress::GetMaxCardsOnLevel(int level) {
  if (level <= 1) return 3;
  if (level == 2) return 4;
  return 10;
}

// Text that does not start with a number reads as 0; without a text component the stored level is
// returned.
int ClubProgress::Level() const {
  if (!levelText) return currentLevel;
  int shown = 0;
  const std::string& text = levelText->text;
  std::from_chars(text.data(), text.data() + text.size(), shown);
  return shown;
}

void ClubProgress::SetLevel(int level) {
  currentLevel = level;
  if (levelText) levelText->text = std::to_string(level);
}

void ClubProgress::OnDestroy() { slide.Kill(); }

void ClubProgress::SetCards(int value, bool isInstantly, bool isUpgrade) {
  const int max = GetMaxCardsOnLevel(currentLevel);
  const int oldCards = cards;
  // Taken before cards is overwritten: 6 cards at level 2, which needs 4, leave 2 over; a count
  // below the need leaves 0.
  const int leftOver = oldCards >= max ? oldCards - max : 0;
  if (cardsText) cardsText->text = std::to_string(value) + "/" + std::to_string(max);
  cards = value;

  slide.Kill();
  const float from = static_cast<float>(oldCards) / static_cast<float>(max);
  const float to = static_cast<float>(value) / static_cast<float>(max);
  engine::Slider* slider = progressSlider;
  if (slider) slider->SetValueWithoutNotify(from);
  engine::ObjectPtr<ClubProgress> self(this);
  slide = engine::Tweens::To<float>([slider] { return slider ? slider->value() : 0.0f; },
                                    [slider](float v) {
                                      if (slider) slider->SetValueWithoutNotify(v);
                                    },
                                    to, isInstantly ? 0.0f : moveProgressDuration)
              .SetLink(gameObject())
              .OnComplete([self, max, isUpgrade, leftOver] {
                if (!self) return;
                // Judged by the new count, so an upgrade slide to 0 cards raises OnUpgrade(false)
                // first and OnUpgraded after it.
                const bool full = self->cards >= max;
                self->ShowFill(full);
                self->OnUpgrade(full);
                if (isUpgrade) self->OnUpgraded(leftOver);
              });
  // An instant change is shown before the caller goes on, like any other field it sets.
  if (isInstantly) slide.Complete();
}

void ClubProgress::UpdateProgress(bool isLocked, bool isVisible) { gameObject().SetActive(isVisible && !isLocked); }

void ClubProgress::ShowFill(bool full) {
  if (progressFill) progressFill->sprite = full ? progressBarFull : progressBar;
}

}  // namespace golf
