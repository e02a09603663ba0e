#include "content/scenes/environment_scene.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "match/view/camera_controller.h"
#include "match/view/transparency_controller.h"

namespace golf {
namespace {

// The match loads a setting's scene by its name and finds its cameras and see-through scenery in it.
TEST(EnvironmentSceneTest, EachSettingsSceneHoldsTheMatchsCamerasAndCallsTheMatchView) {
  engine::HeadlessRunner runner;
  std::vector<SettingType> viewsAdded;
  EnvironmentScene::RegisterAll([&](SettingType setting) { viewsAdded.push_back(setting); });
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

}  // namespace
}  // namespace golf
