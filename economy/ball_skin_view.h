#pragma once
// A ball card of the ball panel: chosen mark and lock.
#include "economy/club_skin_basic_view.h"

namespace golf {

class BallSkinView : public ClubSkinBasicView {
 public:
  engine::GameObject* checkedImage = nullptr;
  engine::GameObject* lockedImage = nullptr;

  bool IsSelected() const { return selected; }
  void SetSelected(bool value);
  bool IsLocked() const { return locked; }
  // A locked card hides its name and ignores taps.
  void SetLocked(bool value);

 private:
  void ShowChecked();
  bool selected = false;
  bool locked = false;
};

}  // namespace golf
