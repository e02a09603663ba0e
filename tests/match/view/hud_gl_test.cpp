// Pictures of the HUD during a Classic match on the test environment, played by the input
// driver: a hole at the start (go label, hint ring), while aiming (tension and aim lines, knob)
// and with the standings table after the hole. They are written to the build folder for a person
// to look at; the checks below hold what must be visible.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/physics/box_collider.h"
#include "engine/render/game_host.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/procedural_mesh.h"
#include "engine/render/procedural_texture.h"
#include "engine/render/renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/localization.h"
#include "engine/ui/text.h"
#include "match/player.h"
#include "match/view/player_view_prefab.h"
#include "test_match_view.h"
#include "tests/support/picture_host.h"
#include "tests/match/match_fixture.h"

using namespace golf;
using engine::Color;
using engine::Vector2;
using engine::Vector3;
using golf::testing::TestEnvironment;
using S = golf::GameState;

namespace {

std::shared_ptr<engine::Material> Lit(Color c, std::shared_ptr<engine::Texture2D> texture = nullptr) {
  auto m = engine::Material::Create(engine::Shaders::Lit);
  m->SetColor(c);
  if (texture) m->SetMainTexture(std::move(texture));
  return m;
}

void Dress(engine::GameObject& go, std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material) {
  if (go.GetComponent<engine::MeshFilter>()) return;
  go.AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
  auto* r = go.GetComponent<engine::MeshRenderer>();
  if (!r) r = go.AddComponent<engine::MeshRenderer>();
  r->SetSharedMaterial(std::move(material));
}

class HudPictureTest : public golf::testing::MatchFixture {
 protected:
  HudPictureTest() {
    for (int hole = 0; hole < 3; ++hole) env.AddRecords(hole, {6, 7, 8, 9, 10, 11}, {2, 3, 4, 5, 6, 7});
    // Participants with their looks, so the visible ball follows the physical one.
    env.playerTemplate = MakePlayerViewPrefab(env.playerSettings, {});
    view.BuildWith(TestEnvironment::SceneName, [this] { return Cup(); });
    engine::LocalizationManager::LoadFromResources("localization/");
    engine::LocalizationManager::SetCurrentLanguage("English");
  }
  ~HudPictureTest() override { engine::LocalizationManager::Clear(); }
  void SetUp() override {
    std::string error;
    host = golf::testing::CreatePictureHost(runner.engine(), 1280, 720, error);
    if (!host) GTEST_SKIP() << error;
    std::filesystem::create_directories(GOLF_SCREENSHOT_DIR);
  }
  void TearDown() override { host.reset(); }

  // The simulation builds no looks: give the holes, the cup and the balls some.
  void DressScene() {
    static const auto grass =
        Lit(Color(0.35f, 0.7f, 0.3f), engine::ProceduralTexture::Noise(64, Color(0.35f, 0.7f, 0.3f), 0.15f));
    for (auto* box : engine::FindObjectsOfType<engine::BoxCollider>()) {
      if (box->isTrigger()) continue;
      Dress(box->gameObject(), engine::ProceduralMesh::Box(box->size()), grass);
    }
    if (!sun) {
      sun = engine::GameObject::Create("sun");
      sun->transform().SetEulerAngles({50, -30, 0});
      sun->AddComponent<engine::Light>();
      auto* rim = engine::GameObject::Create("cup rim");
      rim->transform().SetPosition(Cup() + Vector3(0, 0.002f, 0));
      Dress(*rim, engine::ProceduralMesh::Cylinder(0.16f, 0.004f), Lit(Color(0.1f, 0.1f, 0.1f)));
      auto* flag = engine::GameObject::Create("flag");
      flag->transform().SetPosition(Cup() + Vector3(0, 0.6f, 0));
      Dress(*flag, engine::ProceduralMesh::Cylinder(0.02f, 1.2f), Lit(Color(0.9f, 0.1f, 0.1f)));
    }
    // The participants' template brings the balls' meshes; the player's ball is white and the
    // opponents' take their colours.
    if (auto* you = controller->You()->ballGraphics->GetComponent<engine::MeshRenderer>()) {
      you->SetSharedMaterial(Lit(Color::White()));
    }
    static const Color colors[] = {{0.9f, 0.3f, 0.3f}, {0.3f, 0.5f, 0.95f}, {0.95f, 0.8f, 0.2f},
                                   {0.7f, 0.3f, 0.9f}, {0.2f, 0.85f, 0.85f}};
    int i = 0;
    for (const auto& opponent : controller->EnemyPlayers()) {
      engine::MeshRenderer* ball = opponent && opponent->ballGraphics
                                       ? opponent->ballGraphics->GetComponent<engine::MeshRenderer>()
                                       : nullptr;
      if (ball) ball->SetSharedMaterial(Lit(colors[i % 5]));
      ++i;
    }
  }
  engine::PixelBuffer Picture(const std::string& name) {
    DressScene();
    engine::PixelBuffer img = host->RenderFrame();
    const std::string path = std::string(GOLF_SCREENSHOT_DIR) + "/" + name;
    EXPECT_TRUE(img.WritePng(path)) << path;
    return img;
  }
  std::unique_ptr<engine::GameHost> host;
  golf::testing::TestMatchView view;
  engine::GameObject* sun = nullptr;
};

TEST_F(HudPictureTest, AHoleAtTheStartWhileAimingAndWithTheStandings) {
  // Slow shots, so there is time to look while aiming.
  Start(GameMode::Classic);
  view.driver->thinkTime = 0.5f;
  view.driver->dragFrames = 20;
  UIGBController& hud = *view.hud->hud;

  // Go: the label and the hint ring around the ball; the opponents' replays are under way.
  runner.Advance(0.35);
  ASSERT_TRUE(hud.antsImage->gameObject().activeSelf());
  const engine::PixelBuffer start = Picture("hole_start.png");
  // The ring's bright dashes, 64 pixels across at scale 2, sit around the ball.
  EXPECT_GT(golf::testing::BrightestNear(start, hud.BallScreenPosition() + Vector2(28, 0), 4), 0.9f);

  // Aiming: the driver is dragging back and the tension is past the dead zone.
  ASSERT_TRUE(runner.RunUntil([&] { return hud.NowDragging() && hud.CurrentTension() > hud.tensionDeadZone + 0.1f; },
                              60 * 5));
  const engine::PixelBuffer aiming = Picture("aiming.png");
  const auto& aim = *hud.aimLineRenderer;
  ASSERT_EQ(aim.positionCount(), hud.pointsCount);
  const Vector2 aimMiddle(view.camera->WorldToScreenPoint(aim.GetPosition(aim.positionCount() / 2)));
  EXPECT_GT(golf::testing::BrightestNear(aiming, aimMiddle, 3), 0.6f);
  const auto& tension = *hud.tensionLineRenderer;
  const Vector2 tensionMiddle(view.camera->WorldToScreenPoint(tension.GetPosition(tension.positionCount() / 2)));
  EXPECT_GT(golf::testing::BrightestNear(aiming, tensionMiddle, 3), 0.6f);

  // The hole is over: the standings table over the scene.
  ASSERT_TRUE(WaitWhile(S::InProgress));
  runner.Advance(1.5);
  ASSERT_TRUE(view.hud->table->playerGrid->activeSelf());
  const engine::PixelBuffer standings = Picture("standings.png");
  // The grid's dark panel covers the middle of the screen.
  EXPECT_LT(standings.GetPixel(640, 400).g, 0.5f);
}

}  // namespace
