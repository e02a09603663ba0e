#pragma once
// What the course carousel shares with its cards: the selected card and the card taps.
#include "engine/core/event.h"

namespace golf {

struct ChooseLevelCellContext {
  int SelectedIndex = -1;
  engine::Event<int> OnCellClicked;
};

}  // namespace golf
