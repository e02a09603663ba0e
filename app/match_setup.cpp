/*
 * Adds a GameController to the given object, hands it its services, view settings and avatars, and
 * separately fills in the heavier course content. AddTo comes first and returns the controller;
 * LoadCourseContent then works on that controller and does nothing once the records are there. The
 * catalogue must not be null, since AddTo reads it unchecked.
 */
#include "app/match_setup.h"

#include "content/catalogue/game_catalogue.h"
#include "content/holes/match_content.h"
#include "content/scenes/hole_dressing.h"
#include "economy/analytics_service.h"
#include "engine/core/game_object.h"
#include "engine/ui/localization.h"
#include "match/game_controller.h"
#include "match/view/player_view_prefab.h"
#include "model/profile.h"

namespace golf {
namespace {

// The trails the participants' balls draw, one chosen per ball.
const std::vector<engine::Color> TrailColors = {engine::Color(1, 1, 1), engine::Color(1, 0.6f, 0.2f),
                                                engine::Color(0.4f, 0.8f, 1)};

}  // namespace

GameController* MatchSetup::AddTo(engine::GameObject& holder, IScreenFader& fader, IMatchService& service,
                                  const std::shared_ptr<GameCatalogue>& catalogue) {
  auto* controller = holder.AddComponent<GameController>();
  MatchDependencies deps;
  deps.fader = &fader;
  deps.analytics = &AnalyticsService::Instance();
  deps.service = &service;
  deps.profile = &Profile::Instance();
  deps.translate = [](const std::string& term) { return engine::LocalizationManager::GetTranslation(term); };
  controller->SetDependencies(std::move(deps));

  PlayerViewSettings view;
  view.trailColors = TrailColors;
  // Shares ownership of the whole catalogue while pointing at its ball list, so the list stays
  // alive as long as the settings hold it.
  view.ballList = std::shared_ptr<const BallList>(catalogue, &catalogue->balls);
  controller->playerTemplate = MakePlayerViewPrefab(MatchContent::PlayerSettings(), std::move(view));
  for (const PlayerAvatarData& avatar : catalogue->avatars.List) controller->playerAvatarList.push_back(avatar.Avatar);
  return controller;
}

void MatchSetup::LoadCourseContent(GameController& controller) {
  if (CourseContentLoaded(controller)) return;
  controller.settingLevelsList = MatchContent::SettingLevelsList(HoleDressing::For);
  // Assigned last because CourseContentLoaded tests it: if building the levels throws, the next
  // call tries again.
  controller.recordsDictionary = MatchContent::Records();
}

bool MatchSetup::CourseContentLoaded(const GameController& controller) {
  return controller.recordsDictionary != nullptr;
}

}  // namespace golf
