#pragma once
// The game's participant template: the simulation's participant dressed with its look and
// sounds (visible ball with skin and trail, name label, bounce and cup effects), all wired
// before the participant wakes.
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/prefab.h"
#include "match/player_prefab.h"
#include "model/ball_list.h"

namespace golf {

struct PlayerViewSettings {
  // Authored.
  std::vector<engine::Color> trailColors;
  std::shared_ptr<const BallList> ballList;
  float labelCharacterSize = 0.05f;
  // Trails and puffs at a ball's size: 0.8 of the radius wide, a short tail.
  float trailWidthPerRadius = 0.8f;
  float trailTime = 0.6f;
  float effectSizePerRadius = 0.8f;
};

// Adds the view's components to a participant still being built.
void DressPlayer(const PlayerParts& parts, const PlayerViewSettings& view);

engine::PrefabRef MakePlayerViewPrefab(PlayerTemplateSettings settings, PlayerViewSettings view);

}  // namespace golf
