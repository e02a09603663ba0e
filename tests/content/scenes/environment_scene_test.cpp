#include "content/scenes/environment_scene.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_popup.h"
#include "match/view/camera_controller.h"
#include "match/view/game_window_holder.h"
#include "match/view/transparency_controller.h"

namespace golf {
namespace {

// The match loads a setting's scene by its name and finds its cameras and see-through scenery in it.
TEST(EnvironmentSceneTest, EachSettingsSceneHoldsTheMatchsCamerasAndCallsTheMatchView) {
  engine::HeadlessRunner runner;
  std::vector<SettingType> viewsAdded;
  EnvironmentScene::RegisterAll([&](SettingType setting, const MatchHudLayout& hud) {
    viewsAdded.push_back(setting);
    // The hook sees the scene's HUD, with the slot for the results view.
    EXPECT_EQ(GameWindowHolder::DoesInstanceExist(), hud.windows);
    EXPECT_NE(hud.pauseButton, nullptr);
  });
  for (const char* scene : {"GreenPark", "DeathValley", "Winterland"}) {
    SCOPED_TRACE(scene);
    engine::SceneManager::LoadScene(scene);
    runner.Frame();
    ASSERT_NE(engine::Camera::main(), nullptr);
    EXPECT_NE(CameraController::DoesInstanceExist(), nullptr);
    EXPECT_NE(TransparencyController::DoesInstanceExist(), nullptr);
    EXPECT_NE(engine::GameObject::Find("Sun"), nullptr);
    EXPECT_NE(engine::GameObject::Find("Sky"), nullptr);
  }
  EXPECT_EQ(viewsAdded,
            (std::vector<SettingType>{SettingType::GreenPark, SettingType::DeathValley, SettingType::Winterland}));
}

// The pause button opens the pause popup the app registers; without one it logs and shows nothing.
TEST(EnvironmentSceneTest, ThePauseButtonOpensThePausePopupByName) {
  engine::HeadlessRunner runner;
  const MatchHudLayout hud = EnvironmentScene::Build(SettingType::GreenPark);
  runner.Frame();
  engine::ScopedLogCapture log;
  hud.pauseButton->ExecuteClick();
  EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "Error showing popup Pause"));

  engine::UIPopup::RegisterPopup(MatchHudLayout::PausePopupName, [](engine::Transform* parent) {
    engine::GameObject* go = engine::CreateUIObject("Pause", parent);
    go->AddComponent<engine::UIPopup>()->PopupName = MatchHudLayout::PausePopupName;
    return go;
  });
  hud.pauseButton->ExecuteClick();
  engine::UIPopup* popup = engine::UIPopup::Get(MatchHudLayout::PausePopupName);
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->IsVisible() || popup->IsShowing());
}

}  // namespace
}  // namespace golf
