#pragma once
// The two tabs of the bag.
namespace golf {

enum class ClubBallTab { Clubs = 0, Balls = 1 };

}  // namespace golf
