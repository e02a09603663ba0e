/*
 * Draws a rating by swapping the sprites of its pips. Init gathers the wired pips first; until
 * then a value is kept but nothing is drawn.
 */
#include "economy/club_characteristic.h"

#include "engine/ui/image.h"

namespace golf {

void ClubCharacteristic::Init() {
  pips.clear();
  for (engine::Image* pip : {progress1, progress2, progress3, progress4, progress5}) {
    if (pip) pips.push_back(pip);
  }
}

void ClubCharacteristic::SetProgressValue(int newValue) {
  if (newValue < 0 || newValue > progressCount) return;
  value = newValue;
  for (size_t i = 0; i < pips.size(); ++i) {
    pips[i]->sprite = static_cast<int>(i) < value ? scaleFull : scaleEmpty;
  }
}

void ClubCharacteristic::SetActiveState(bool isActive) {
  // At 5 of 5 there is no next pip.
  if (value >= static_cast<int>(pips.size())) return;
  pips[static_cast<size_t>(value)]->sprite = isActive ? scaleActive : scaleEmpty;
}

}  // namespace golf
