/*
 * Sets up the component and its single template icon, then leaves both objects inactive, so
 * building the flight shows nothing by itself.
 */
#include "app/ui_reward_move_particles_layout.h"

#include "app/ui_reward_move_particles.h"
#include "economy/screen_parts.h"
#include "engine/ui/image.h"

namespace golf {

UIRewardMoveParticles* BuildRewardMoveParticles(engine::Transform* parent) {
  using namespace screen_parts;
  engine::GameObject* go = Rect("RewardParticles", parent, {0, 0}, {1, 1});
  auto* flight = go->AddComponent<UIRewardMoveParticles>();
  flight->coinsImage = AtlasSprite("Coin");
  flight->cupsImage = AtlasSprite("Cup");
  flight->gemsImage = AtlasSprite("Gem");
  // Coins are the starting picture, so a reward image is assigned before a reward type is given.
  flight->rewardImage = flight->coinsImage;
  engine::GameObject* icon = Box("Icon", &go->transform(), {0.5f, 0.5f}, {54, 54});
  flight->rewardParticles.push_back(Picture(*icon, "Coin", engine::Color::White()));
  icon->SetActive(false);
  go->SetActive(false);
  return flight;
}

}  // namespace golf
