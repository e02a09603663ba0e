#pragma once
// The bag's tab bar: the Clubs and Balls buttons; tapping one makes it the active tab and tells
// the bag through TabChanged.
#include "economy/club_ball_tab.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"

namespace golf {

class ClubTopBarButton;

class ClubTopBar : public engine::Behaviour {
 public:
  ClubTopBarButton* buttonClubs = nullptr;
  ClubTopBarButton* buttonBalls = nullptr;
  engine::Event<ClubBallTab> TabChanged;

  // The actions of the two tab buttons.
  void SetActiveClubs();
  void SetActiveBalls();

  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::CompositeDisposable tapSubscriptions;
};

}  // namespace golf
