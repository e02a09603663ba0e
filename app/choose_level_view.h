#pragma once
// The course choice of one mode: at its first start it fills its carousel with copies of the
// catalogue's settings (so the carousel never changes the catalogue) and centres the first.
#include "common/game_mode.h"
#include "economy/game_screen.h"

namespace golf {

class ChooseLevelScrollView;
struct LevelList;

class ChooseLevelView : public GameScreen {
 public:
  ChooseLevelScrollView* scrollView = nullptr;
  float showScrollViewDuration = 0.1f;
  GameMode gameMode = GameMode::Classic;
  const LevelList* levelList = nullptr;

  void Start() override;
};

}  // namespace golf
