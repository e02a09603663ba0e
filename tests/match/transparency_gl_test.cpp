// See-through scenery on the real OpenGL renderer: a wall between the camera and the ball lets
// the ball show through. Writes both pictures (wall_without_see_through.png, see_through_wall.png)
// to the working folder.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/game_host.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/light.h"
#include "engine/render/procedural_mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "match/view/transparency_controller.h"
#include "match/view/transparency_object.h"
#include "match/view/transparency_render_feature.h"
#include "tests/support/picture_host.h"

namespace golf {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

// Each object gets a material of its own, so its colour does not spread to the others.
engine::MeshRenderer* Draw(GameObject& go, std::shared_ptr<engine::Mesh> mesh, const Color& color) {
  go.AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
  auto* renderer = go.AddComponent<engine::MeshRenderer>();
  auto material = engine::Material::Create();
  material->SetColor(color);
  renderer->SetSharedMaterial(material);
  return renderer;
}

// Draws the same scene twice and compares the pixel at the ball's centre. The transparency
// controller joins only before the second picture, so a change in that pixel comes from it.
TEST(TransparencyGlTest, TheBallShowsThroughAWallBetweenItAndTheCamera) {
  engine::HeadlessRunner runner;
  std::string error;
  auto host = testing::CreatePictureHost(runner.engine(), 640, 360, error);
  // Without a picture host the test is skipped with the reason, not failed.
  if (!host) GTEST_SKIP() << error;

  auto* sun = GameObject::Create("Sun");
  sun->transform().SetRotation(engine::Quaternions::Euler(50, -30, 0));
  sun->AddComponent<engine::Light>()->type = engine::LightType::Directional;

  auto* cameraObject = GameObject::Create("Main Camera");
  cameraObject->tag = "MainCamera";
  cameraObject->transform().SetPosition({0, 2.5f, -6});
  // The direction is target minus camera position, here (0, -2.2, 6), which aims the view at the
  // ball's centre.
  cameraObject->transform().SetRotation(engine::Quaternions::LookRotation(Vector3(0, 0.3f, 0) - Vector3(0, 2.5f, -6)));
  auto* camera = cameraObject->AddComponent<engine::Camera>();

  auto* ground = GameObject::Create("Ground");
  Draw(*ground, engine::ProceduralMesh::Box({12, 0.2f, 12}), Color(0.25f, 0.6f, 0.25f));
  ground->transform().SetPosition({0, -0.1f, 2});

  auto* ball = GameObject::Create("Ball");
  ball->transform().SetPosition({0, 0.3f, 0});
  Draw(*ball, engine::ProceduralMesh::Sphere(0.3f), Color(1, 1, 1));

  auto* wall = GameObject::Create("Wall");
  // The wall stands on the ground and reaches y = 1.6. The line from the camera to the ball passes
  // z = -2 at about y = 1.03, so the wall covers the ball's centre.
  wall->transform().SetPosition({0, 0.8f, -2});
  Draw(*wall, engine::ProceduralMesh::Box({4, 1.6f, 0.3f}), Color(0.8f, 0.2f, 0.15f));
  wall->AddComponent<engine::BoxCollider>(Vector3(4, 1.6f, 0.3f));
  wall->AddComponent<TransparencyObject>();

  const Vector3 ballOnScreen = camera->WorldToScreenPoint(ball->transform().position());
  const int x = static_cast<int>(ballOnScreen.x);
  // Screen points count y from the bottom and the picture's rows from the top, so y is flipped;
  // 360 has to match the height given to the host.
  const int y = 360 - static_cast<int>(ballOnScreen.y);

  engine::PixelBuffer opaque = host->RenderFrame();
  opaque.WritePng("wall_without_see_through.png");
  const Color hidden = opaque.GetPixel(x, y);

  auto* controllerObject = GameObject::Create("Transparency");
  // Inactive while it is wired, so that the controller wakes with its feature and ball already
  // set.
  controllerObject->SetActive(false);
  auto* controller = controllerObject->AddComponent<TransparencyController>();
  controller->renderFeature = std::make_shared<TransparencyRenderFeature>();
  controller->ball = &ball->transform();
  controllerObject->SetActive(true);
  // Registered when enabled while the controller exists.
  wall->GetComponent<TransparencyObject>()->SetEnabled(false);
  // The wall's component was enabled before the controller existed. Enabling it again has an
  // effect only after it was switched off.
  wall->GetComponent<TransparencyObject>()->SetEnabled(true);

  engine::PixelBuffer seeThrough = host->RenderFrame();
  seeThrough.WritePng("see_through_wall.png");
  const Color shown = seeThrough.GetPixel(x, y);

  // Without the controller the wall's red covers the ball; with it, 30 % of the white ball
  // comes through, so green and blue rise well above the wall's own.
  EXPECT_GT(hidden.r, hidden.g + 0.3f) << "the wall hides the ball";
  // Compared with the first picture and not with fixed colours, because lighting shades both.
  // Before lighting, green would go from 0.2 to 0.7 * 0.2 + 0.3 = 0.44 and blue from 0.15 to about
  // 0.41, so a margin of 0.1 leaves room for shading. Red would be 0.86, still above green.
  EXPECT_GT(shown.g, hidden.g + 0.1f);
  EXPECT_GT(shown.b, hidden.b + 0.1f);
  EXPECT_GT(shown.r, shown.g) << "still tinted by the wall";
}

}  // namespace
}  // namespace golf
