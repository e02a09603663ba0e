// See-through scenery over the real render pipeline and physics queries: the frame's recorded
// draws show what the ordinary draw and the see-through pass drew for each camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/procedural_mesh.h"
#include "engine/render/render_pipeline.h"
#include "match/view/transparency_controller.h"
#include "match/view/transparency_object.h"
#include "match/view/transparency_render_feature.h"

namespace golf {
namespace {

using engine::GameObject;
using engine::Vector3;

// The main camera at z = -10 looks at the origin, where the ball rests, so a box around x = 0, y =
// 0.5 with z between the two lies on the line of sight. A test makes the controller first and the
// blockers second, because a blocker registers only with a controller that already exists, then
// runs a frame.
class TransparencyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    camera = MakeCamera("Main Camera", {0, 1, -10});
    camera->gameObject().tag = "MainCamera";
    ball = &GameObject::Create("Ball")->transform();
    ball->SetPosition({0, 0.1f, 0});
    stone = engine::Material::Create();
    stone->SetColor({0.5f, 0.4f, 0.3f, 1});
  }

  engine::Camera* MakeCamera(const char* name, const Vector3& position) {
    auto* go = GameObject::Create(name);
    go->transform().SetPosition(position);
    go->transform().SetRotation(engine::Quaternions::LookRotation(-position));
    return go->AddComponent<engine::Camera>();
  }

  TransparencyController* MakeController() {
    auto* go = GameObject::Create("Transparency");
    // Kept inactive while the fields are filled in, so the controller first becomes active with
    // its render feature and ball already set.
    go->SetActive(false);
    auto* controller = go->AddComponent<TransparencyController>();
    controller->renderFeature = feature;
    controller->ball = ball;
    go->SetActive(true);
    return controller;
  }

  // A see-through box with one renderer and, by default, one collider of its size.
  TransparencyObject* MakeBlocker(const char* name, const Vector3& position, const Vector3& size,
                                  std::shared_ptr<engine::Material> material, int colliders = 1) {
    auto* go = GameObject::Create(name);
    go->transform().SetPosition(position);
    go->AddComponent<engine::MeshFilter>()->sharedMesh = engine::ProceduralMesh::Box(size);
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
    // Several colliders side by side, each on its own child, all across the line of sight.
    for (int i = 0; i < colliders; ++i) {
      auto* part = GameObject::Create(std::string(name) + " part", &go->transform());
      // Centres the row on the parent: three parts sit at -0.3, 0 and 0.3 and touch edge to edge,
      // while a single one sits at 0.
      part->transform().SetLocalPosition({(i - (colliders - 1) / 2.0f) * 0.3f, 0, 0});
      part->AddComponent<engine::BoxCollider>(colliders == 1 ? size : Vector3(0.3f, size.y, size.z));
    }
    // Added last, when the renderer and colliders are in place. It registers as it becomes
    // enabled, so without an existing controller the box stays an ordinary one.
    return go->AddComponent<TransparencyObject>();
  }

  engine::MeshRenderer* RendererOf(TransparencyObject* obj) {
    return obj->GetComponent<engine::MeshRenderer>();
  }

  // How the last frame drew a renderer for a camera: "ordinary", or the see-through pass's
  // shader passes in order ("2 0").
  std::string HowDrawn(const engine::Renderer* renderer, const engine::Camera* forCamera = nullptr) {
    std::string out;
    for (const auto& d : engine::RenderPipeline::Current().frameDraws()) {
      if (d.renderer != renderer || d.camera != (forCamera ? forCamera : camera)) continue;
      if (!out.empty()) out += " ";
      // An empty command buffer name marks an ordinary draw. A renderer that was not drawn for the
      // camera at all leaves the string empty.
      out += d.commandBuffer.empty() ? "ordinary" : d.commandBuffer + ":" + std::to_string(d.pass);
    }
    return out;
  }
  // Skips ordinary draws, so one with the same pass number cannot match. Null means the
  // see-through pass did not draw the renderer with that shader pass for the main camera.
  std::shared_ptr<engine::Material> MaterialDrawnWith(const engine::Renderer* renderer, int pass) {
    for (const auto& d : engine::RenderPipeline::Current().frameDraws()) {
      if (d.renderer == renderer && d.camera == camera && d.pass == pass && !d.commandBuffer.empty()) {
        return d.material;
      }
    }
    return nullptr;
  }

  // Compared as a whole, so it demands pass 2 before pass 0, each exactly once and with no
  // ordinary draw beside them.
  static constexpr const char* SeeThrough = "TransparentObjectsFeature:2 TransparentObjectsFeature:0";

  engine::HeadlessRunner runner;
  engine::Camera* camera = nullptr;
  engine::Transform* ball = nullptr;
  std::shared_ptr<engine::Material> stone;
  std::shared_ptr<TransparencyRenderFeature> feature = std::make_shared<TransparencyRenderFeature>();
};

TEST_F(TransparencyTest, ABlockerIsDrawnSeeThroughOnceAndPutBackAfterTheCamera) {
  MakeController();
  // Three colliders of one object all lie across the line of sight.
  auto* wall = MakeBlocker("Wall", {0, 0.5f, -5}, {3, 1, 0.2f}, stone, 3);
  auto* aside = MakeBlocker("Aside", {3, 0.5f, -5}, {1, 1, 0.2f}, stone);
  runner.Frame();

  EXPECT_EQ(HowDrawn(RendererOf(wall)), SeeThrough) << "swapped once, not once per collider";
  EXPECT_EQ(HowDrawn(RendererOf(aside)), "ordinary");
  auto copy = MaterialDrawnWith(RendererOf(wall), 0);
  ASSERT_TRUE(copy);
  EXPECT_NE(copy, stone);
  EXPECT_EQ(copy->GetInt("_SrcBlend"), static_cast<int>(engine::BlendMode::SrcAlpha));
  EXPECT_EQ(copy->GetInt("_DstBlend"), static_cast<int>(engine::BlendMode::OneMinusSrcAlpha));
  engine::Color c = copy->GetColor("_BaseColor");
  EXPECT_FLOAT_EQ(c.r, 0.5f);
  EXPECT_FLOAT_EQ(c.g, 0.4f);
  EXPECT_FLOAT_EQ(c.b, 0.3f);
  EXPECT_FLOAT_EQ(c.a, 0.7f);
  EXPECT_EQ(MaterialDrawnWith(RendererOf(wall), 2), copy);

  // After the camera: the normal material and the ordinary drawing are back, untouched.
  EXPECT_EQ(RendererOf(wall)->sharedMaterial(), stone);
  EXPECT_TRUE(RendererOf(wall)->enabled());
  // A changed alpha or blend mode here would mean the shared material itself was edited, which
  // would also alter the box aside.
  EXPECT_FLOAT_EQ(stone->GetColor("_BaseColor").a, 1.0f);
  EXPECT_EQ(stone->GetInt("_SrcBlend"), static_cast<int>(engine::BlendMode::One));
  EXPECT_TRUE(TransparencyController::Instance()->SwappedRenderers().empty());
  ASSERT_TRUE(feature->Pass());
  // The pass object remains, but it must not hold on to the renderer list once the camera is done.
  EXPECT_EQ(feature->Pass()->Renderers(), nullptr);

  // The ball rolls out from behind the wall: drawn as usual again.
  ball->SetPosition({6, 0.1f, 3});
  camera->transform().SetPosition({6, 1, 8});
  // The sight line now runs at x = 6 from z = 8 to z = 3, while the wall at z = -5 is still ahead
  // of the camera but beyond the ball.
  camera->transform().SetRotation(engine::Quaternions::LookRotation({0, 0, -1}));
  runner.Frame();
  EXPECT_EQ(HowDrawn(RendererOf(wall)), "ordinary");
}

TEST_F(TransparencyTest, EachCameraSeesThroughWhatBlocksItsOwnView) {
  MakeController();
  auto* front = MakeBlocker("Front", {0, 0.5f, -5}, {3, 1, 0.2f}, stone);
  // Looks along z = 0 from x = 10, so the box at z = -5 is not between this camera and the ball.
  engine::Camera* side = MakeCamera("Side", {10, 1, 0});
  runner.Frame();
  EXPECT_EQ(HowDrawn(RendererOf(front), camera), SeeThrough);
  EXPECT_EQ(HowDrawn(RendererOf(front), side), "ordinary") << "restored before the next camera";
}

TEST_F(TransparencyTest, OnlyTheFirstThirtyHitsOfASweepTurnSeeThrough) {
  MakeController();
  // 35 thin walls between the ball (z = 0) and the camera (z = -10).
  std::vector<TransparencyObject*> walls;
  for (int i = 0; i < 35; ++i) {
    // Wall 0 stands at z = -0.5 near the ball and wall 34 at z = -9. With one collider each, walls
    // and hits match one to one, and the limit falls between wall 29 at z = -7.75 and wall 30 at z
    // = -8.
    walls.push_back(MakeBlocker("Wall", {0, 0.5f, -0.5f - 0.25f * static_cast<float>(i)}, {3, 1, 0.05f}, stone));
  }
  runner.Frame();
  // The sweep reports the nearest hits first: the five nearest the camera stay opaque.
  for (int i = 0; i < 35; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(HowDrawn(RendererOf(walls[static_cast<size_t>(i)])), i < 30 ? SeeThrough : "ordinary");
  }
}

TEST_F(TransparencyTest, RenderersWithOneMaterialShareOneCopyForGood) {
  auto* controller = MakeController();
  auto brick = engine::Material::Create();
  auto* left = MakeBlocker("Left", {-0.6f, 0.5f, -5}, {1, 1, 0.2f}, stone);
  // Left ends at x = -0.1 and Right starts at x = 0.1, so a bare ray at x = 0 would slip between
  // them; both are hit because the sweep has width.
  auto* right = MakeBlocker("Right", {0.6f, 0.5f, -5}, {1, 1, 0.2f}, stone);
  auto* back = MakeBlocker("Back", {0, 0.5f, -7}, {3, 1, 0.2f}, brick);
  runner.Frame();
  auto copy = MaterialDrawnWith(RendererOf(left), 0);
  ASSERT_TRUE(copy);
  EXPECT_EQ(MaterialDrawnWith(RendererOf(right), 0), copy);
  EXPECT_EQ(controller->TransparentCopyOf(stone), copy);
  auto brickCopy = MaterialDrawnWith(RendererOf(back), 0);
  ASSERT_TRUE(brickCopy);
  EXPECT_NE(brickCopy, copy);
  EXPECT_EQ(controller->TransparentCopyOf(brick), brickCopy);

  // Putting the normal material back after a camera must not discard the copy, or each frame would
  // build new materials.
  runner.Frame();
  EXPECT_EQ(MaterialDrawnWith(RendererOf(left), 0), copy) << "later frames reuse the copy";
  EXPECT_EQ(MaterialDrawnWith(RendererOf(back), 0), brickCopy);
}

TEST_F(TransparencyTest, NothingIsSwappedWhileTheControllerIsDisabled) {
  auto* controller = MakeController();
  auto* wall = MakeBlocker("Wall", {0, 0.5f, -5}, {3, 1, 0.2f}, stone);
  controller->SetEnabled(false);
  runner.Frame();
  EXPECT_EQ(HowDrawn(RendererOf(wall)), "ordinary");
  // A copy is made when a material is first swapped, so there is none to find yet.
  EXPECT_EQ(controller->TransparentCopyOf(stone), nullptr);

  // The wall is not enabled again here: its registration has to last through the time the
  // controller was disabled.
  controller->SetEnabled(true);
  runner.Frame();
  EXPECT_EQ(HowDrawn(RendererOf(wall)), SeeThrough);
}

TEST_F(TransparencyTest, ObjectsRegisterOnlyWhenEnabledWhileAControllerExists) {
  auto* early = MakeBlocker("Early", {0, 0.5f, -5}, {3, 1, 0.2f}, stone);
  MakeController();
  auto* late = MakeBlocker("Late", {0, 0.5f, -7}, {3, 1, 0.2f}, stone);
  runner.Frame();
  EXPECT_EQ(HowDrawn(RendererOf(early)), "ordinary") << "enabled before the controller existed";
  EXPECT_EQ(HowDrawn(RendererOf(late)), SeeThrough);

  // Both boxes block the view, so registration alone decides. Switching Early off and on registers
  // it now that the controller exists, and disabling Late takes it out although its collider and
  // renderer remain.
  early->SetEnabled(false);
  early->SetEnabled(true);
  late->SetEnabled(false);
  runner.Frame();
  EXPECT_EQ(HowDrawn(RendererOf(early)), SeeThrough);
  EXPECT_EQ(HowDrawn(RendererOf(late)), "ordinary");
}

TEST_F(TransparencyTest, AHiddenRendererStaysHidden) {
  MakeController();
  auto* wall = MakeBlocker("Wall", {0, 0.5f, -5}, {3, 1, 0.2f}, stone);
  RendererOf(wall)->SetEnabled(false);
  runner.Frame();
  EXPECT_EQ(HowDrawn(RendererOf(wall)), "");
  // Putting the wall back must keep the renderer's earlier state, not simply switch it on.
  EXPECT_FALSE(RendererOf(wall)->enabled());
}

}  // namespace
}  // namespace golf
