/*
 * Registers a builder that puts the first scene together in code. A living ads service is the sign
 * that the persistent object already exists; without one, that object is made first. The builder
 * then covers the screen, creates the consent panel and connects everything to the Init component.
 */
#include "app/init_scene.h"

#include "app/gdpr_controller.h"
#include "app/gdpr_layout.h"
#include "app/init.h"
#include "app/splash_screen_controller.h"
#include "app/splash_screen_layout.h"
#include "app/tolvane_backend_delegates.h"
#include "economy/ads_service.h"
#include "economy/screen_parts.h"
#include "economy/timer_service.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/platform/rewarded_ads.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/scene_loader.h"
#include "engine/ui/text.h"

namespace golf {
namespace {

using engine::GameObject;
using namespace screen_parts;

// Made once; inactive while its components are added, so each wakes up complete.
AdsService* BuildPersistentObject(const std::shared_ptr<engine::RewardedAdsSdk>& adsSdk,
                                  const InitScene::AddToPersistentObject& addToPersistentObject) {
  GameObject* holder = GameObject::Create("GameController");
  holder->SetActive(false);
  SplashScreenController* splash = BuildSplashScreen(&holder->transform());
  // Runs before the timer and ads components are added; an empty function is allowed and skipped.
  if (addToPersistentObject) addToPersistentObject(*holder, *splash);
  holder->AddComponent<TimerService>();
  auto* ads = holder->AddComponent<AdsService>(adsSdk, TolvaneBackendDelegates::GetBackendCallbacks());
  // Keeps the holder when the main menu replaces this scene, so a reload finds its ads service and
  // builds no second holder.
  engine::DontDestroyOnLoad(holder);
  holder->SetActive(true);
  return ads;
}

void BuildScene(const std::shared_ptr<engine::RewardedAdsSdk>& adsSdk,
                const InitScene::AddToPersistentObject& addToPersistentObject) {
  AdsService* ads = AdsService::DoesInstanceExist();
  if (!ads) ads = BuildPersistentObject(adsSdk, addToPersistentObject);
  // The loading screen hangs under the same holder as the ads service. Passing true includes
  // inactive objects in the search.
  auto* splash = ads->gameObject().GetComponentInChildren<SplashScreenController>(true);
  // A reload starts covered again, like the first start.
  splash->loadingScreen->SetActive(true);
  splash->canvasGroup->alpha = 1;

  GDPR_Controller* consent = BuildConsentPanel();
  // Placed under the panel's root and not under its text, so it can still show once the controller
  // has hidden the text and the button.
  GameObject* indicator = Box("Loading", &consent->transform(), {0.5f, 0.36f}, {700, 60});
  LocalizedLabel(*indicator, 36, engine::TextAnchor::MiddleCenter, palette::TextDim, "Start/SigningIn");

  GameObject* first = GameObject::Create("Init");
  // Inactive until the fields below are set, because Init reads the consent controller, splash
  // screen and indicators as soon as it starts.
  first->SetActive(false);
  auto* loader = first->AddComponent<engine::SceneLoader>();
  loader->sceneName = InitScene::MainMenuScene;
  auto* init = first->AddComponent<Init>();
  init->sceneLoader = loader;
  init->gdprController = consent;
  init->adsService = ads;
  init->loadingTransforms = {indicator};
  init->splashScreen = splash;
  first->SetActive(true);
}

}  // namespace

void InitScene::Register(std::shared_ptr<engine::RewardedAdsSdk> adsSdk, AddToPersistentObject addToPersistentObject) {
  // The callback holds its own share of the SDK and its own copy of the function, since it runs
  // after Register has returned.
  engine::SceneManager::RegisterScene(Name, [adsSdk, addToPersistentObject = std::move(addToPersistentObject)] {
    BuildScene(adsSdk, addToPersistentObject);
  });
}

}  // namespace golf
