#pragma once
// One rating bar of a club card: five pips, the first `value` of them full; the pip after them
// can be highlighted to preview the next step.
#include <memory>
#include <vector>

#include "engine/core/game_object.h"

namespace engine {
class Image;
struct Sprite;
}  // namespace engine

namespace golf {

class ClubCharacteristic : public engine::Behaviour {
 public:
  static constexpr int progressCount = 5;

  engine::Image* progress1 = nullptr;
  engine::Image* progress2 = nullptr;
  engine::Image* progress3 = nullptr;
  engine::Image* progress4 = nullptr;
  engine::Image* progress5 = nullptr;
  std::shared_ptr<engine::Sprite> scaleEmpty, scaleFull, scaleActive;

  void Init();
  // A value outside 0..5 leaves the bar as it is.
  void SetProgressValue(int value);
  void SetActiveState(bool isActive);
  int currentValue() const { return value; }

 private:
  std::vector<engine::Image*> pips;
  int value = 0;
};

}  // namespace golf
