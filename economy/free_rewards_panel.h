#pragma once
// One step of the rewarded-ads ladder in the free rewards popup: its background, a mark once its
// reward was received, and its watch-ad button.
#include <memory>

#include "economy/free_rewards_panel_state.h"
#include "engine/core/game_object.h"

namespace engine {
class Image;
struct Sprite;
}  // namespace engine

namespace golf {

class AdsButton;

class FreeRewardsPanel : public engine::Behaviour {
 public:
  using PanelState = golf::PanelState;

  PanelState CurrentPanelState = PanelState::Locked;
  engine::Image* panelImage = nullptr;
  std::shared_ptr<engine::Sprite> readySprite, lockedSprite;
  engine::GameObject* receivedText = nullptr;
  AdsButton* adsButton = nullptr;

  void InitPanel(PanelState state);
  void updateState();
};

}  // namespace golf
