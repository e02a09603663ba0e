#pragma once
// Builds the course choice of one mode: the carousel of setting cards with its arrows, hosted
// in a view named "ChooseLevelClassic" or "ChooseLevelRace".
#include "common/game_mode.h"

namespace engine {
class Transform;
}

namespace golf {

class ChooseLevelView;
class MatchmakingView;
class NoCoinsMenu;
struct LevelList;

struct ChooseLevelContent {
  const LevelList* levelList = nullptr;
  MatchmakingView* matchmakingView = nullptr;
  NoCoinsMenu* noCoinsView = nullptr;
};

ChooseLevelView* BuildChooseLevelView(engine::Transform* parent, GameMode mode, const ChooseLevelContent& content);

}  // namespace golf
