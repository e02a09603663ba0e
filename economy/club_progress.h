#pragma once
// The level and the upgrade cards of a club card: "cards/needed" and a bar that slides to the
// new share. A full bar offers the upgrade (OnUpgrade(true)); an upgrade slide empties it and
// hands the cards left over to the next level (OnUpgraded).
#include <memory>
#include <string>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/tween.h"

namespace engine {
class Image;
class Slider;
class Text;
struct Sprite;
}  // namespace engine

namespace golf {

class ClubProgress : public engine::Behaviour {
 public:
  engine::Slider* progressSlider = nullptr;
  engine::Text* levelText = nullptr;
  engine::Text* cardsText = nullptr;
  engine::Image* progressFill = nullptr;
  std::shared_ptr<engine::Sprite> progressBar, progressBarFull;
  float moveProgressDuration = 0.4f;

  engine::Event<bool> OnUpgrade;     // whether the cards are full
  engine::Event<int> OnUpgraded;     // the cards left over after an upgrade slide

  // Cards needed for the next level.
  static int GetMaxCardsOnLevel(int level);

  // Read: the shown number.
  int Level() const;
  void SetLevel(int level);
  void SetCards(int value, bool isInstantly, bool isUpgrade);
  void UpdateProgress(bool isLocked, bool isVisible);

  void OnDestroy() override;

 private:
  void ShowFill(bool full);
  int currentLevel = 1;
  int cards = 0;
  engine::Tween slide;
};

}  // namespace golf
