// Pictures of the HUD over a hole: at the start (hint ring, stage label), while aiming (tension
// and aim lines, knob) and with the standings table. They are written to the build folder for a
// person to look at; the checks below hold what must be visible.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/game_host.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/procedural_mesh.h"
#include "engine/render/procedural_texture.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/ui/localization.h"
#include "match/ball_physics.h"
#include "match/player_data.h"
#include "tests/match/test_course.h"
#include "test_hud.h"
#include "tests/match/test_player.h"

using namespace golf;
using golf::testing::TestCourse;
using engine::Color;
using engine::Vector2;
using engine::Vector3;

namespace {

std::shared_ptr<engine::Material> Lit(Color c, std::shared_ptr<engine::Texture2D> texture = nullptr) {
  auto m = engine::Material::Create(engine::Shaders::Lit);
  m->SetColor(c);
  if (texture) m->SetMainTexture(std::move(texture));
  return m;
}

void Dress(engine::GameObject& go, std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material) {
  go.AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
  auto* r = go.GetComponent<engine::MeshRenderer>();
  if (!r) r = go.AddComponent<engine::MeshRenderer>();
  r->SetSharedMaterial(std::move(material));
}

class HudPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::GameHostOptions o;
    o.window.width = 1280;
    o.window.height = 720;
    o.window.hidden = true;
    o.window.vsync = false;
    std::string error;
    host = engine::GameHost::Create(runner.engine(), o, error);
    if (!host) GTEST_SKIP() << error;
    engine::LocalizationManager::Clear();
    engine::LocalizationManager::AddLanguage("English", {{"Game/LabelStage", "Hole"}});
    engine::LocalizationManager::SetCurrentLanguage("English");
    std::filesystem::create_directories(GOLF_SCREENSHOT_DIR);

    // The hole's pieces get the look of their surface.
    const auto grass = Lit(Color(0.35f, 0.7f, 0.3f), engine::ProceduralTexture::Noise(64, Color(0.35f, 0.7f, 0.3f), 0.15f));
    for (auto* box : engine::FindObjectsOfType<engine::BoxCollider>()) {
      const std::string& name = box->gameObject().name;
      const Color c = name == "wall"   ? Color(0.55f, 0.4f, 0.3f)
                      : name == "ice"  ? Color(0.75f, 0.9f, 1.0f)
                      : name == "sand" ? Color(0.9f, 0.8f, 0.55f)
                      : name == "snow" ? Color(0.97f, 0.97f, 1.0f)
                                       : Color(0.35f, 0.7f, 0.3f);
      Dress(box->gameObject(), engine::ProceduralMesh::Box(box->size()), name == "ground" ? grass : Lit(c));
    }
    auto* hole = engine::GameObject::Create("cup rim");
    hole->transform().SetPosition(cup + Vector3(0, 0.002f, 0));
    Dress(*hole, engine::ProceduralMesh::Cylinder(0.16f, 0.004f), Lit(Color(0.1f, 0.1f, 0.1f)));
    auto* flag = engine::GameObject::Create("flag");
    flag->transform().SetPosition(cup + Vector3(0, 0.6f, 0));
    Dress(*flag, engine::ProceduralMesh::Cylinder(0.02f, 1.2f), Lit(Color(0.9f, 0.1f, 0.1f)));
    Dress(you.graphics->gameObject(), engine::ProceduralMesh::Sphere(TestCourse::BallRadius), Lit(Color::White()));
    auto* sun = engine::GameObject::Create("sun");
    sun->transform().SetEulerAngles({50, -30, 0});
    sun->AddComponent<engine::Light>();

    course.PlaceBall(ballStart);
    runner.Frames(2);
  }
  void TearDown() override {
    host.reset();
    engine::LocalizationManager::Clear();
  }

  engine::PixelBuffer Picture(const std::string& name) {
    engine::PixelBuffer img = host->RenderFrame();
    const std::string path = std::string(GOLF_SCREENSHOT_DIR) + "/" + name;
    EXPECT_TRUE(img.WritePng(path)) << path;
    return img;
  }
  // The brightest pixel in a square around a screen point (y from the bottom).
  static float Brightest(const engine::PixelBuffer& img, Vector2 at, int half) {
    float best = 0;
    for (int y = static_cast<int>(at.y) - half; y <= static_cast<int>(at.y) + half; ++y) {
      for (int x = static_cast<int>(at.x) - half; x <= static_cast<int>(at.x) + half; ++x) {
        if (x < 0 || y < 0 || x >= img.width || y >= img.height) continue;
        const Color c = img.GetPixel(x, img.height - 1 - y);
        best = std::max(best, std::min({c.r, c.g, c.b}));
      }
    }
    return best;
  }
  void Pointer(Vector2 pixels, int button = -1) {
    engine::Input::InjectPointerPosition(pixels);
    if (button >= 0) engine::Input::InjectMouseButton(0, button == 1);
    runner.Frame();
  }

  engine::HeadlessRunner runner;
  std::unique_ptr<engine::GameHost> host;
  TestCourse course;
  Vector3 ballStart = course.Tee(TestCourse::CupLane + 1.5f, 10);
  Vector3 cup{TestCourse::CupLane, 0, TestCourse::CupZ};
  golf::testing::TestPlayer you{*course.ball};
  engine::Camera* camera = golf::testing::MakeBallCamera(ballStart);
  golf::testing::TestHud hud{you.player};
};

TEST_F(HudPictureTest, StartAimingAndStandings) {
  // The start of a hole: the stage label has grown and the hint ring marks the ball.
  hud.hud->AnimateStageText(1);
  hud.hud->ShowAntsHint(0, 0.3f, true);
  runner.Advance(0.5);
  const Vector2 ball = hud.hud->BallScreenPosition();
  engine::PixelBuffer start = Picture("hole_start.png");
  // The ring's bright dashes sit around the ball, 64 pixels wide at scale 2.
  EXPECT_GT(Brightest(start, ball + Vector2(28, 0), 4), 0.9f);

  // Aiming: pressed on the ball and dragged back and to the left.
  hud.hud->SetIsDraggingEnabled(true);
  const Vector2 press = ball;
  const Vector2 release = ball + Vector2(-120, -230);
  Pointer(press, 1);
  for (int i = 1; i <= 6; ++i) Pointer(press + (release - press) * (static_cast<float>(i) / 6));
  Pointer(release);
  ASSERT_GT(hud.hud->CurrentTension(), hud.hud->tensionDeadZone);
  engine::PixelBuffer aiming = Picture("aiming.png");
  // The aim line runs ahead of the ball, where the shot goes.
  const auto& aim = *hud.hud->aimLineRenderer;
  const Vector2 aimMiddle(camera->WorldToScreenPoint(aim.GetPosition(aim.positionCount() / 2)));
  EXPECT_GT(Brightest(aiming, aimMiddle, 3), 0.6f);
  // The knob at the end of the tension line takes the tension's colour.
  const Vector2 knob(camera->WorldToScreenPoint(hud.hud->end->position()));
  EXPECT_GT(Brightest(aiming, knob, 3), 0.1f);
  hud.hud->SetIsDraggingEnabled(false);
  Pointer(release, 0);

  // After the hole: the standings table over the scene, the player's row in its own colour.
  std::vector<std::shared_ptr<PlayerData>> rows;
  const char* names[] = {"Mia", "Oskar", "You", "Lena", "Tom", "Ava"};
  for (int i = 0; i < 6; ++i) {
    auto row = std::make_shared<PlayerData>(names[i], nullptr, i == 2);
    if (i == 2) {
      row->SetPlayerTurns(3);
      row->SetPlayerTime(24.5f);
      row->SetIsHoleReached(true);
    } else if (i % 2 == 0) {
      auto record = std::make_shared<BallLevelRecord>();
      record->levelTurnsCount = 2 + i;
      record->levelFinishTime = 20.0f + static_cast<float>(i) * 3.25f;
      row->AddLevelRecord(record);
      row->SetIsHoleReached(true);
    }
    rows.push_back(row);
  }
  std::swap(rows[0], rows[2]);
  hud.table->Show(GameMode::Classic, rows, 1);
  runner.Frame();
  engine::PixelBuffer standings = Picture("standings.png");
  // The grid's dark panel covers the middle of the screen.
  const Color middle = standings.GetPixel(640, 400);
  EXPECT_LT(middle.g, 0.5f);
}

}  // namespace
