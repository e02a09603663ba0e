#pragma once
// The first scene, "Init": the consent panel, a loading indicator and the `Init` controller that
// signs in and loads "MainMenu". Its first build also makes the object that survives every scene
// change: the loading screen, the service clock and the ads service; a reload finds it again.
#include <memory>

namespace engine {
class RewardedAdsSdk;
}

namespace golf {

class InitScene {
 public:
  static constexpr const char* Name = "Init";
  static constexpr const char* MainMenuScene = "MainMenu";

  // The ads service shows its ads through adsSdk.
  static void Register(std::shared_ptr<engine::RewardedAdsSdk> adsSdk);
};

}  // namespace golf
