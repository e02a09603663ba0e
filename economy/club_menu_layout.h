#pragma once
// Builds the bag screen's object tree: the tab bar, the two top rows, the panel list with one
// template panel and template card per container, every field of the bag's components wired.
// The bag comes back hidden and not yet filled: the main menu calls Init, then shows it.
#include <memory>
#include <optional>

#include "model/ball_list.h"
#include "model/club_list.h"
#include "online/backend_delegates.h"

namespace engine {
class Transform;
}

namespace golf {

class AnalyticsService;
class ClubMenuView;

struct ClubMenuContent {
  std::shared_ptr<ClubGroupList> clubGroupList;
  std::shared_ptr<BallGroupList> ballGroupList;
  std::shared_ptr<ClubList> clubList;
  std::shared_ptr<BallList> ballList;
  std::shared_ptr<TrailList> ballTrailList;
  std::shared_ptr<HoleEffectList> ballHoleEffectList;
  std::optional<BackendDelegates> backendCallbacks;
  AnalyticsService* analytics = nullptr;
};

// The root spans its parent (a screen-space canvas or a menu area).
ClubMenuView* BuildClubMenu(engine::Transform* parent, ClubMenuContent content);

}  // namespace golf
