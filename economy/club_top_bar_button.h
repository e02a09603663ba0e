#pragma once
// One tab button of the bag: an active and an inactive background and a label whose colour
// tells which tab is up.
#include "engine/core/game_object.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace golf {

class ClubTopBarButton : public engine::Behaviour {
 public:
  // Label colours of the active (#FFFFFF) and the inactive (#84A8F4) tab.
  static constexpr engine::Color ActiveLabelColor{1.0f, 1.0f, 1.0f};
  static constexpr engine::Color InactiveLabelColor{0x84 / 255.0f, 0xA8 / 255.0f, 0xF4 / 255.0f};

  engine::Image* backgroundActive = nullptr;
  engine::Image* backgroundInactive = nullptr;
  engine::Text* label = nullptr;

  void SetActiveButton(bool active);
};

}  // namespace golf
