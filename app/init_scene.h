#pragma once
// The first scene, "Init": the consent panel, a loading indicator and the `Init` controller that
// signs in and loads "MainMenu". Its first build also makes the object that survives every scene
// change: the loading screen, the service clock, the ads service and what the game adds to it (the
// match controller); a reload finds it again.
#include <functional>
#include <memory>

namespace engine {
class GameObject;
class RewardedAdsSdk;
}

namespace golf {

class SplashScreenController;

class InitScene {
 public:
  // Adds the game's own parts to the surviving object while it is still inactive (the match
  // controller, which fades with the loading screen).
  using AddToPersistentObject = std::function<void(engine::GameObject& holder, SplashScreenController& splash)>;

  static constexpr const char* Name = "Init";
  static constexpr const char* MainMenuScene = "MainMenu";

  // The ads service shows its ads through adsSdk.
  static void Register(std::shared_ptr<engine::RewardedAdsSdk> adsSdk, AddToPersistentObject addToPersistentObject = {});
};

}  // namespace golf
