#pragma once
// The not-enough-coins view the course choice shows: its get-coins button opens the free
// rewards popup while a free reward is still to be had this period; back only closes it.
#include <string>

#include "economy/game_screen.h"

namespace engine {
class UIButton;
}

namespace golf {

class NoCoinsMenu : public GameScreen {
 public:
  engine::UIButton* getCoinsButton = nullptr;
  engine::UIButton* backButton = nullptr;
  std::string prizePopupName = "FreeRewards";

  void OnGetCoins();
  void OnBackButton();

  void OnEnable() override;
};

}  // namespace golf
