/*
 * Renders the first hole of three settings into picture files and checks a few of their pixels.
 * Each case starts its own engine and picture host, builds the setting's scene, then the hole and
 * a ball on its tee, and shoots that world twice with the scene's main camera. The pixels are
 * compared with the sky colours in the setting's look, so the checks follow the look when its
 * colours change.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "common/common_utils.h"
#include "content/holes/course_surfaces.h"
#include "content/holes/hole_library.h"
#include "content/scenes/environment_scene.h"
#include "content/scenes/hole_dressing.h"
#include "content/scenes/setting_look.h"
#include "engine/camera/camera_brain.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/game_host.h"
#include "engine/render/material.h"
#include "engine/render/procedural_mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "match/level.h"
#include "tests/support/picture_host.h"

namespace golf {
namespace {

using engine::Vector3;

class EnvironmentSceneGlTest : public ::testing::TestWithParam<SettingType> {
 protected:
  // Where no host can be created the case is skipped, with the reason from `error`, rather than
  // failed.
  void SetUp() override {
    std::string error;
    host = testing::CreatePictureHost(runner.engine(), 1280, 720, error);
    if (!host) GTEST_SKIP() << error;
  }
  // This runs after a skip too, when `host` is null and the reset does nothing. The host goes
  // while the engine it was created on still lives.
  void TearDown() override { host.reset(); }

  // The pictures are for people to look at; the test checks only what must hold in any of them.
  engine::PixelBuffer Shoot(const Vector3& from, const Vector3& at, const std::string& file) {
    auto* camera = engine::Camera::main();
    camera->GetComponent<engine::CameraBrain>()->SetEnabled(false);
    camera->transform().SetPosition(from);
    camera->transform().LookAt(at);
    // The first frame's picture is dropped; the one kept comes from a second frame with the same
    // pose.
    host->RenderFrame();
    engine::PixelBuffer picture = host->RenderFrame();
    std::filesystem::create_directories(GOLF_SCREENSHOT_DIR);
    EXPECT_TRUE(picture.WritePng(std::string(GOLF_SCREENSHOT_DIR) + "/" + file));
    return picture;
  }

  engine::HeadlessRunner runner;
  std::unique_ptr<engine::GameHost> host;
};

TEST_P(EnvironmentSceneGlTest, TheFirstHoleStandsUnderTheSkyOfItsSetting) {
  const SettingType setting = GetParam();
  const SettingLook& look = SettingLook::For(setting);
  EnvironmentScene::Build(setting);
  engine::GameObject* cameras = engine::GameObject::Find("Cameras");
  ASSERT_NE(cameras, nullptr);
  cameras->SetActive(false);  // the pictures are taken from fixed places

  auto hole = HoleLibrary::Load(setting).front();
  auto* root = HoleBuilder::Build(hole, CourseSurfaces::Shared(), nullptr, HoleDressing::For(setting));
  auto* level = root->GetComponent<Level>();
  level->SetIsVisible(true);
  EXPECT_FALSE(level->renderers.empty());
  auto* ball = engine::GameObject::Create("Ball");
  ball->transform().SetPosition(hole->startPositions[2] + Vector3(0, 0.05f, 0));
  ball->AddComponent<engine::MeshFilter>()->sharedMesh = engine::ProceduralMesh::Sphere(0.1f, 16, 12);
  ball->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(engine::Material::Create());

  // Index 2 serves as the tee here and for the ball, so the hole needs at least three start
  // positions.
  const Vector3 tee = hole->startPositions[2], cup = hole->cup.position;
  // Height is left out, so a cup above or below the tee does not tilt the camera offsets. With the
  // tee at (0, 0, 0) and the cup at (0, 1, 8), `along` is (0, 0, 1) and the start view stands at
  // (0, 3.5, -4), looking at (0, 0.5, 4).
  const Vector3 along = engine::Normalized(Vector3(cup.x - tee.x, 0, cup.z - tee.z));
  const std::string name = CommonUtils::GetName(setting);
  auto start = Shoot(tee - along * 4.0f + Vector3(0, 3.5f, 0), (tee + cup) * 0.5f, name + "_start.png");
  auto aim = Shoot(tee - along * 1.6f + Vector3(0, 0.7f, 0), tee + along * 3.0f, name + "_aim.png");

  // The top of the picture is the setting's sky: between its horizon and its zenith colour.
  const engine::Color top = start.GetPixel(640, 2);
  // Either end may be the larger one. With ends 0.8 and 0.5, values from 0.47 to 0.83 pass.
  auto between = [](float v, float a, float b) { return v >= std::min(a, b) - 0.03f && v <= std::max(a, b) + 0.03f; };
  EXPECT_TRUE(between(top.r, look.skyHorizon.r, look.skyTop.r) && between(top.g, look.skyHorizon.g, look.skyTop.g) &&
              between(top.b, look.skyHorizon.b, look.skyTop.b))
      << top.r << " " << top.g << " " << top.b;
  // The hole fills the middle of the aiming view.
  const engine::Color middle = aim.GetPixel(640, 560);
  EXPECT_GT(std::abs(middle.r - look.skyHorizon.r) + std::abs(middle.g - look.skyHorizon.g) +
                std::abs(middle.b - look.skyHorizon.b),
            0.1f);
}

INSTANTIATE_TEST_SUITE_P(Settings, EnvironmentSceneGlTest,
                         ::testing::Values(SettingType::GreenPark, SettingType::DeathValley, SettingType::Winterland),
                         [](const auto& info) { return CommonUtils::GetName(info.param); });

}  // namespace
}  // namespace golf
