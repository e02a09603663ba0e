#pragma once
// The first scene's controller: shows the logo, waits for the player's consent when it was not
// given before, signs in once the logo has been shown, starts the services that need a signed-in
// player and loads the main menu. A failed sign-in is left to the failure dialogs.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/task.h"

namespace engine {
class SceneLoader;
}

namespace golf {

class AdsService;
class GDPR_Controller;
class SplashScreenController;

class Init : public engine::Behaviour {
 public:
  engine::SceneLoader* sceneLoader = nullptr;  // set up to load "MainMenu"
  GDPR_Controller* gdprController = nullptr;
  AdsService* adsService = nullptr;
  // Loading indicators, shown once the sign-in phase has begun.
  std::vector<engine::GameObject*> loadingTransforms;
  // The loading screen of the persistent match object; it outlives this scene.
  engine::ObjectPtr<SplashScreenController> splashScreen;

  bool signInPhaseStarted() const { return signInPhaseStarted_; }
  bool loginStarted() const { return loginStarted_; }

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ShowLoadingTransforms(bool show);
  void StartSignInPhase();
  engine::Task<void> Login();

  bool signInPhaseStarted_ = false;
  bool loginStarted_ = false;
};

}  // namespace golf
