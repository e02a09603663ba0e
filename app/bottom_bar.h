/*
 * Keeps plain pointers to four buttons that start null and may stay so; the methods work on those
 * that are set.
 */
#pragma once
// The main menu's bottom navigation bar.
#include <vector>

#include "engine/core/game_object.h"

namespace golf {

class BottomBarButton;

class BottomBar : public engine::Behaviour {
 public:
  BottomBarButton* clubButton = nullptr;
  BottomBarButton* homeButton = nullptr;
  BottomBarButton* friendsButton = nullptr;
  BottomBarButton* eventsButton = nullptr;

  std::vector<BottomBarButton*> Buttons() const;
  void SetDeselectedAllButtons();
};

}  // namespace golf
