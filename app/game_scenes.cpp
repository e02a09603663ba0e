/*
 * Registers the popups and scene builders with the engine and gives each builder the shared parts
 * it needs. The controller and the services are looked up inside the callbacks, when a scene is
 * built, because they do not exist yet at registration. The callbacks capture this object, so it
 * has to outlive every later scene load.
 */
#include "app/game_scenes.h"

#include "app/course_scene_view.h"
#include "app/dialog_layouts.h"
#include "app/init_scene.h"
#include "app/main_menu_scene.h"
#include "app/match_setup.h"
#include "app/splash_screen_controller.h"
#include "app/support_chat_adapter.h"
#include "app/tolvane_backend_delegates.h"
#include "content/catalogue/game_catalogue.h"
#include "content/scenes/environment_scene.h"
#include "economy/analytics_service.h"
#include "economy/timer_service.h"
#include "engine/core/scene_manager.h"
#include "match/backend_match_service.h"
#include "match/game_controller.h"

namespace golf {

GameScenes::GameScenes(std::shared_ptr<engine::RewardedAdsSdk> adsSdk)
    : adsSdk(std::move(adsSdk)),
      matchService(std::make_unique<BackendMatchService>(TolvaneBackendDelegates::GetBackendCallbacks())) {}

GameScenes::~GameScenes() = default;

const std::shared_ptr<GameCatalogue>& GameScenes::Catalogue() {
  if (!catalogue) catalogue = std::make_shared<GameCatalogue>(GameCatalogue::Load());
  return catalogue;
}

// Null until the first scene has built its persistent object, so callers check the result or pass
// it on as it is.
GameController* GameScenes::Controller() { return GameController::DoesInstanceExist(); }

void GameScenes::PrepareCourses() {
  if (GameController* controller = Controller()) MatchSetup::LoadCourseContent(*controller);
}

void GameScenes::Register() {
  RegisterMessageBoxPopup();
  RegisterPausePopup();
  InitScene::Register(adsSdk, [this](engine::GameObject& holder, SplashScreenController& splash) {
    // The match service is lent by reference; this object keeps the ownership.
    MatchSetup::AddTo(holder, splash, *matchService, Catalogue());
  });
  engine::SceneManager::RegisterScene(MainMenuScene::Name, [this] {
    MainMenuSceneContent content;
    content.gameController = Controller();
    content.catalogue = Catalogue();
    content.timerService = TimerService::DoesInstanceExist();
    content.analytics = &AnalyticsService::Instance();
    content.support = SupportChatAdapter::DoesInstanceExist();
    content.backendCallbacks = TolvaneBackendDelegates::GetBackendCallbacks();
    // Handed over as a callback, so building the menu does not itself load the course content.
    content.matchmakingStarting = [this] { PrepareCourses(); };
    MainMenuScene::Build(content);
  });
  EnvironmentScene::RegisterAll([this](SettingType, const MatchHudLayout& hud) {
    // Without a controller the course gets no view. The levels pointer leads into the catalogue,
    // which the shared pointer held here keeps alive.
    if (GameController* controller = Controller()) CourseSceneView::Build(*controller, &Catalogue()->levels, hud);
  });
}

}  // namespace golf
