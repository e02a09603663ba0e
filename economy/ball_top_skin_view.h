#pragma once
// A card of the Balls tab's top row: the chosen item of one section (ball, trail, hole effect).
#include "economy/club_skin_basic_view.h"

namespace engine {
class Localize;
}

namespace golf {

class BallTopSkinView : public ClubSkinBasicView {
 public:
  engine::Localize* groupName = nullptr;
  engine::GameObject* lockedImage = nullptr;

  bool IsLocked() const { return locked; }
  // A locked card hides its name and icon and ignores taps.
  void SetLocked(bool value);

 private:
  bool locked = false;
};

}  // namespace golf
