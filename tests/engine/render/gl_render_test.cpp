/*
 * Renders small scenes through OpenGL in a hidden window and checks single pixels of the result.
 * Each test adds boxes with known colours to a blue background, renders a frame through the host
 * and compares chosen points, which covers blending, depth tests, custom passes, partial cameras,
 * lighting and shadows. Where a position is not obvious, the camera projects the world point to
 * find its pixel. Render settings are static and outlive a test, so the setup and the tests set
 * the ones they depend on.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/game_host.h"
#include "engine/render/light.h"
#include "engine/render/procedural_mesh.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/screen.h"

using namespace engine;

namespace {

// The camera stands at z = -10 and looks along +z, so a smaller z means nearer to the viewer. The
// host is built on the runner's engine, so the runner is declared first and outlives it.
class GlRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameHostOptions o;
    o.window.width = 320;
    o.window.height = 180;
    o.window.hidden = true;
    o.window.vsync = false;
    std::string error;
    // Creating the host fails where no OpenGL window can be opened; the test is then skipped, not
    // failed. TearDown still runs, and resetting an empty pointer does nothing.
    host = GameHost::Create(runner.engine(), o, error);
    if (!host) GTEST_SKIP() << error;
    Screen::SetResolution(320, 180);
    auto* go = GameObject::Create("Cam");
    go->tag = "MainCamera";
    go->transform().SetPosition({0, 0, -10});
    cam = go->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0, 0, 1);
    // Fog would tint the flat colours that the pixel checks expect exactly.
    RenderSettings::fog = false;
  }
  void TearDown() override { host.reset(); }

  static std::shared_ptr<Material> Unlit(const Color& c) {
    auto m = Material::Create(Shaders::Unlit);
    m->SetColor(c);
    return m;
  }
  // Places a square facing the camera, really a box 0.01 thick, and returns its renderer so that a
  // test can still change it.
  static MeshRenderer* Quad(const Vector3& pos, float size, std::shared_ptr<Material> m) {
    auto* go = GameObject::Create("Quad");
    go->transform().SetPosition(pos);
    go->AddComponent<MeshFilter>()->sharedMesh = ProceduralMesh::Box({size, size, 0.01f});
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(std::move(m));
    return r;
  }
  // Compares red, green and blue but not alpha. The default tolerance allows two steps of 8-bit
  // rounding.
  static void ExpectColor(const PixelBuffer& img, int x, int y, const Color& c, float tol = 2.5f / 255.0f) {
    Color p = img.GetPixel(x, y);
    EXPECT_NEAR(p.r, c.r, tol) << "at " << x << "," << y;
    EXPECT_NEAR(p.g, c.g, tol) << "at " << x << "," << y;
    EXPECT_NEAR(p.b, c.b, tol) << "at " << x << "," << y;
  }

  HeadlessRunner runner;
  std::unique_ptr<GameHost> host;
  Camera* cam = nullptr;
};

TEST_F(GlRenderTest, UnlitBoxCoversTheCentreAndTheBackgroundShowsAtTheCorners) {
  // At distance 10 the view is about 11.5 units high, so the box covers some 31 of the 180 rows
  // and the corners stay background.
  Quad({0, 0, 0}, 2.0f, Unlit(Color(1, 0, 0)));
  PixelBuffer img = host->RenderFrame();
  ASSERT_EQ(img.width, 320);
  ASSERT_EQ(img.height, 180);
  ExpectColor(img, 160, 90, Color(1, 0, 0));
  ExpectColor(img, 2, 2, Color(0, 0, 1));
  ExpectColor(img, 317, 177, Color(0, 0, 1));
  // The world's +x is the picture's right: a green box to the right lands right of centre.
  Quad({3, 0, 0}, 1.0f, Unlit(Color(0, 1, 0)));
  Vector3 s = cam->WorldToScreenPoint({3, 0, 0});
  img = host->RenderFrame();
  // Picture rows count from the top and screen points from the bottom, hence 180 minus y.
  ExpectColor(img, static_cast<int>(s.x), 180 - static_cast<int>(s.y), Color(0, 1, 0));
}

// A frame of the window's size is drawn in the window itself; a frame of another size is drawn
// off-screen and scaled to the window when presented. Either reads back as the same picture.
TEST_F(GlRenderTest, FramesOfAnySizeReadBackAndReachTheWindow) {
  Quad({0, 0, 0}, 2.0f, Unlit(Color(1, 0, 0)));
  // Going back to the window's size at the end also checks the switch from off-screen drawing to
  // the window.
  for (const auto& [width, height] : {std::pair{320, 180}, {160, 90}, {320, 180}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    Screen::SetResolution(width, height);
    PixelBuffer img = host->RenderFrame();
    ASSERT_EQ(img.width, width);
    ASSERT_EQ(img.height, height);
    ExpectColor(img, width / 2, height / 2, Color(1, 0, 0));
    ExpectColor(img, 2, 2, Color(0, 0, 1));
    // The window is read only after presenting, because a frame of another size reaches it by that
    // step alone.
    host->renderer().Present(320, 180);
    PixelBuffer window = host->renderer().ReadWindowPixels(320, 180);
    ExpectColor(window, 160, 90, Color(1, 0, 0));
    ExpectColor(window, 2, 2, Color(0, 0, 1));
  }
}

TEST_F(GlRenderTest, AlphaBlendedMaterialIsSeeThrough) {
  // The green wall is 15 units away, where the view is about 31 units wide, so its 40 units fill
  // the picture.
  Quad({0, 0, 5}, 40.0f, Unlit(Color(0, 1, 0)));
  auto glass = Unlit(Color(1, 0, 0, 0.5f));
  glass->SetInt("_SrcBlend", static_cast<int>(BlendMode::SrcAlpha));
  glass->SetInt("_DstBlend", static_cast<int>(BlendMode::OneMinusSrcAlpha));
  Quad({0, 0, 0}, 2.0f, glass);
  PixelBuffer img = host->RenderFrame();
  // Half of the glass's red plus half of the green behind it gives (0.5, 0.5, 0).
  ExpectColor(img, 160, 90, Color(0.5f, 0.5f, 0), 3.0f / 255.0f);
  ExpectColor(img, 20, 20, Color(0, 1, 0));
}

TEST_F(GlRenderTest, AnAlwaysDepthTestDrawsOverWhatIsNearer) {
  // The yellow wall is nearer than both boxes below, so an ordinary depth test would hide them.
  Quad({0, 0, 0}, 4.0f, Unlit(Color(1, 1, 0)));
  auto guide = Unlit(Color(1, 0, 0));
  guide->SetInt("_ZTest", static_cast<int>(CompareFunction::Always));
  // The transparent queue is drawn after the opaque wall. Both boxes therefore meet its colour and
  // depth, and only their depth test decides whether they show.
  guide->renderQueue = RenderQueue::Transparent;
  Quad({0, 0, 5}, 1.0f, guide);
  auto hidden = Unlit(Color(0, 1, 0));
  hidden->renderQueue = RenderQueue::Transparent;
  Quad({1.5f, 0, 5}, 0.5f, hidden);
  PixelBuffer img = host->RenderFrame();
  ExpectColor(img, 160, 90, Color(1, 0, 0));
  // The second box keeps the usual depth test, so the wall's yellow must remain at its place.
  Vector3 s = cam->WorldToScreenPoint({1.5f, 0, 5});
  ExpectColor(img, static_cast<int>(s.x), 180 - static_cast<int>(s.y), Color(1, 1, 0));
}

TEST_F(GlRenderTest, DepthOnlyPassHidesWhatLiesBehind) {
  // A depth-only draw in front keeps the shaded box behind it from showing.
  Quad({0, 0, 5}, 4.0f, Unlit(Color(1, 1, 0)));
  auto* front = Quad({0, 0, 0}, 1.0f, Unlit(Color(1, 0, 0)));
  // Disabled, the renderer is left out of normal drawing, so its red never appears; the pass below
  // draws it explicitly for depth alone.
  front->SetEnabled(false);
  class DepthPass : public ScriptableRenderPass {
   public:
    Renderer* r = nullptr;
    void Execute(ScriptableRenderContext& ctx, Camera&) override {
      CommandBuffer cmd("Depth");
      cmd.DrawRenderer(r, r->sharedMaterial(), 0, Shaders::DepthOnlyPass);
      ctx.ExecuteCommandBuffer(cmd);
    }
  };
  class Feature : public ScriptableRendererFeature {
   public:
    // The pass is queued by address, so it lives inside the feature, which is held by a shared
    // pointer.
    DepthPass pass;
    void AddRenderPasses(ScriptableRenderer& q, Camera&) override { q.EnqueuePass(&pass); }
  };
  auto f = std::make_shared<Feature>();
  f->pass.r = front;
  // The depth must be in place before the yellow box is drawn; any later and the box would already
  // be in the picture.
  f->pass.renderPassEvent = RenderPassEvent::BeforeRenderingOpaques;
  RenderPipeline::Current().AddRendererFeature(f);
  PixelBuffer img = host->RenderFrame();
  // The background shows where only depth was written.
  ExpectColor(img, 160, 90, Color(0, 0, 1));
  // Row 72 lies 18 rows above the centre. The front box reaches about 8 rows up and the yellow one
  // about 21, so only yellow is there.
  ExpectColor(img, 160, 72, Color(1, 1, 0));
}

TEST_F(GlRenderTest, AFarPlaneSkyDrawnAfterTheOpaquesStaysBehindWhatLiesBeyondItsSize) {
  // The sky stands a unit in front of the camera, yet the box ten units further shows over it.
  auto sky = Unlit(Color(0, 1, 1));
  // With its depth taken at the far plane, the sky fails the depth test wherever the box was
  // drawn. At its real distance of one unit it would cover the box.
  sky->SetFloat("_AtFarPlane", 1);
  sky->SetFloat("_ZWrite", 0);
  sky->renderQueue = RenderQueue::Sky;
  Quad({0, 0, -9}, 40.0f, sky);
  Quad({0, 0, 0}, 2.0f, Unlit(Color(1, 0, 0)));
  PixelBuffer img = host->RenderFrame();
  ExpectColor(img, 160, 90, Color(1, 0, 0));
  ExpectColor(img, 10, 10, Color(0, 1, 1));
}

TEST_F(GlRenderTest, TheFrameOutsideAPartialCameraIsClearedBlack) {
  // The camera fills the left half, columns 0 to 159, so column 40 is inside it and column 280
  // outside.
  cam->rect = Rect{0, 0, 0.5f, 1};
  PixelBuffer img = host->RenderFrame();
  ExpectColor(img, 40, 90, Color(0, 0, 1));
  ExpectColor(img, 280, 90, Color(0, 0, 0));
  // A second frame checks that the uncovered half is cleared again and shows nothing left from
  // earlier drawing.
  PixelBuffer again = host->RenderFrame();
  ExpectColor(again, 280, 90, Color(0, 0, 0));
}

TEST_F(GlRenderTest, SunLightsFacesTowardsItAndCastsAShadow) {
  cam->transform().SetPosition({0, 8, -8});
  cam->transform().LookAt(Vector3(0, 0, 0));
  auto* sunGo = GameObject::Create("Sun");
  sunGo->transform().SetRotation(Quaternions::Euler(90, 0, 0));  // straight down
  auto* sun = sunGo->AddComponent<Light>();
  // At full strength a shadow removes all sunlight, so a shaded point shows the ambient 0.2 alone.
  sun->shadowStrength = 1.0f;
  RenderSettings::ambientLight = Color(0.2f, 0.2f, 0.2f);
  auto lit = Material::Create(Shaders::Lit);
  auto* ground = GameObject::Create("Ground");
  ground->AddComponent<MeshFilter>()->sharedMesh = ProceduralMesh::Plane(20, 20);
  ground->AddComponent<MeshRenderer>()->SetSharedMaterial(lit);
  auto* block = GameObject::Create("Block");
  // With the sun overhead the block shades x from 2 to 4 and z from -1 to 1. The camera still sees
  // the ground at (3, 0, 0): its line of sight passes y = 2 at z = -2, in front of the block.
  block->transform().SetPosition({3, 2, 0});
  block->AddComponent<MeshFilter>()->sharedMesh = ProceduralMesh::Box({2, 0.2f, 2});
  block->AddComponent<MeshRenderer>()->SetSharedMaterial(lit);
  // The shadow map follows its resolution setting from one frame to the next.
  for (int resolution : {1024, 256}) {
    SCOPED_TRACE(resolution);
    RenderSettings::shadowResolution = resolution;
    PixelBuffer img = host->RenderFrame();
    // Reads the rendered pixel at which a world point appears.
    auto at = [&](const Vector3& w) {
      Vector3 s = cam->WorldToScreenPoint(w);
      return img.GetPixel(static_cast<int>(s.x), 180 - static_cast<int>(s.y));
    };
    Color open = at({-3, 0, 0});
    Color shaded = at({3, 0, 0});
    EXPECT_NEAR(open.r, 1.0f, 0.02f) << "full sun plus ambient saturates white";
    EXPECT_NEAR(shaded.r, 0.2f, 0.03f) << "under the block only ambient light remains";
  }
  // The setting is static, so it is put back for the tests that follow.
  RenderSettings::shadowResolution = 1024;
}

}  // namespace
