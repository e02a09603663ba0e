#include "content/scenes/environment_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_pipeline.h"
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

// The trees round the holes stand in sectors the camera can leave out: looking one way, it draws
// some of them, not all.
TEST(EnvironmentSceneTest, TheCameraDrawsOnlyTheTreesItsViewReaches) {
  engine::HeadlessRunner runner;
  EnvironmentScene::Build(SettingType::GreenPark);
  runner.Frame();
  engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  camera->transform().SetPosition({0, 2, -4});
  camera->transform().SetEulerAngles({15, 0, 0});
  std::vector<engine::DrawItem> drawn;
  engine::RenderPipeline::Current().BuildDrawList(*camera, drawn);
  for (const char* name : {"Crowns", "Trunks"}) {
    SCOPED_TRACE(name);
    int inScene = 0, inView = 0;
    for (engine::Renderer* r : engine::RenderPipeline::Current().renderers()) inScene += r->gameObject().name == name;
    for (const auto& item : drawn) inView += item.renderer->gameObject().name == name;
    EXPECT_EQ(inScene, EnvironmentScene::DecorationSectors);
    EXPECT_GT(inView, 0);
    EXPECT_LT(inView, inScene);
  }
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
