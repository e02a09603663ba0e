#pragma once
// A small bag catalogue whose names the local game service knows (clubs Rain, Dune and Frost
// are owned by a new profile; balls Speed and Heavy exist).
//   Green Park: Rain (chosen, level 2, 5 cards: full), Frost, Golden (locked)
//   Death Valley: Dune (chosen), Frost
//   Winterland: Frost (chosen), Ice
//   Balls: Speed (chosen), Heavy, Spiky (locked); trail Fire; hole effect Confetti
#include "economy/club_menu_layout.h"

namespace golf::testing {

ClubMenuContent TestBagContent();

}  // namespace golf::testing
