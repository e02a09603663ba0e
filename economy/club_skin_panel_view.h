#pragma once
// One panel of the bag: a title and the container its cards are bound to.
#include "engine/core/game_object.h"

namespace engine {
class LayoutElement;
class Localize;
}  // namespace engine

namespace golf {

class ClubSkinPanelView : public engine::Behaviour {
 public:
  engine::Localize* title = nullptr;
  engine::Transform* skinClubContainer = nullptr;
  engine::LayoutElement* layoutElement = nullptr;
};

}  // namespace golf
