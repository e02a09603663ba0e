#pragma once
// A watch-ad button bound to one placement of the ads SDK. Its look follows its panel state; a
// click shows the placement's ad when one is ready and no other ad is playing.
#include <memory>
#include <string>

#include "economy/free_rewards_panel_state.h"
#include "engine/core/game_object.h"

namespace engine {
class Image;
class UIButton;
struct Sprite;
}  // namespace engine

namespace golf {

class AdsButton : public engine::Behaviour {
 public:
  std::string placementId = "RewardedVideo_1";
  engine::UIButton* Adbuttow = nullptr;
  engine::Image* buttonImage = nullptr;
  std::shared_ptr<engine::Sprite> buttonReadySprite, buttonLockedSprite;
  engine::Image* videoImage = nullptr;  // optional
  std::shared_ptr<engine::Sprite> videoReadySprite, videoLockedSprite;
  engine::GameObject* getText = nullptr;
  engine::GameObject* LoadingImage = nullptr;

  // Throws std::out_of_range for a value outside the four states.
  void SetState(PanelState state);
  PanelState State() const { return state; }
  void ShowAd(const std::string& placement);

  void Start() override;

 private:
  PanelState state = PanelState::Ready;
};

}  // namespace golf
