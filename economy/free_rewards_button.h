#pragma once
// The main menu's entry to the free rewards popup: its look tells whether a ladder ad can be
// watched, and while one can, the button pulses.
#include <vector>

#include "engine/core/game_object.h"

namespace engine {
class Text;
class UIButton;
}  // namespace engine

namespace golf {

class FreeRewardsButton : public engine::Behaviour {
 public:
  engine::UIButton* uiButton = nullptr;
  engine::Text* timerText = nullptr;
  std::vector<engine::GameObject*> availableStateTransforms;
  std::vector<engine::GameObject*> unavailableStateTransforms;

  void SetState(bool isAvailable);
};

}  // namespace golf
