/*
 * Runs whole headless frames and reads back the pipeline's list of draws to check sorting,
 * culling, custom passes, camera order and submesh materials. The fixture places a camera at z =
 * -10, each test adds boxes and runs a frame, and Names turns the recorded draws into text. A name
 * reads "object:pass", with "@buffer" added when the draw came from a named command buffer.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/procedural_mesh.h"
#include "engine/render/render_pipeline.h"

using namespace engine;

namespace {

// Each box gets a mesh of its own. The renderer is returned so that a test can disable it or
// change its materials afterwards.
MeshRenderer* MakeBox(const char* name, const Vector3& pos, std::shared_ptr<Material> material, int layer = 0) {
  auto* go = GameObject::Create(name);
  go->layer = layer;
  go->transform().SetPosition(pos);
  go->AddComponent<MeshFilter>()->sharedMesh = ProceduralMesh::Box();
  auto* r = go->AddComponent<MeshRenderer>();
  r->SetSharedMaterial(std::move(material));
  return r;
}

// Draws the listed renderers twice, depth first and then shaded, like the see-through scenery.
class TwoPass : public ScriptableRenderPass {
 public:
  // Emptied by FrameCleanup, so the list has to be filled again for each frame in which the pass
  // should draw.
  std::vector<Renderer*> renderers;
  int cleanups = 0;
  void Execute(ScriptableRenderContext& context, Camera&) override {
    auto cmd = CommandBufferPool::Get("TwoPass");
    // Submitting once per shader pass puts the depth draws of all listed renderers ahead of the
    // first shaded one. Without the Clear, the second submission would repeat the depth draws.
    for (int pass : {Shaders::DepthOnlyPass, Shaders::ShadingPass}) {
      for (auto* r : renderers) cmd->DrawRenderer(r, r->sharedMaterial(), 0, pass);
      context.ExecuteCommandBuffer(*cmd);
      cmd->Clear();
    }
    CommandBufferPool::Release(cmd);
  }
  void FrameCleanup() override {
    renderers.clear();
    ++cleanups;
  }
};

class Feature : public ScriptableRendererFeature {
 public:
  TwoPass pass;
  // The pass is enqueued by address, so the feature must stay alive while the frame runs; the
  // test's shared pointer sees to that.
  void AddRenderPasses(ScriptableRenderer& renderer, Camera&) override { renderer.EnqueuePass(&pass); }
};

class PipelineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* go = GameObject::Create("Cam");
    go->tag = "MainCamera";
    go->transform().SetPosition({0, 0, -10});
    cam = go->AddComponent<Camera>();
  }
  std::vector<std::string> Names(const std::vector<DrawRecord>& draws) {
    std::vector<std::string> out;
    for (auto& d : draws) {
      out.push_back(d.renderer->gameObject().name + ":" + std::to_string(d.pass) +
                    (d.commandBuffer.empty() ? "" : "@" + d.commandBuffer));
    }
    return out;
  }
  // Members initialise in declaration order, so the runner exists before the pipeline reference is
  // taken, and SetUp runs after both.
  HeadlessRunner runner;
  Camera* cam = nullptr;
  RenderPipeline& pipeline = RenderPipeline::Current();
};

TEST_F(PipelineTest, OpaqueFrontToBackThenTransparentBackToFront) {
  auto opaque = Material::Create();
  auto glass = Material::Create();
  glass->SetInt("_SrcBlend", 5);
  glass->SetInt("_DstBlend", 10);
  MakeBox("FarOpaque", {0, 0, 20}, opaque);
  MakeBox("NearGlass", {0, 0, 2}, glass);
  MakeBox("NearOpaque", {0, 0, 1}, opaque);
  MakeBox("FarGlass", {0, 0, 15}, glass);
  MakeBox("Behind", {0, 0, -30}, opaque);  // culled: behind the camera
  runner.Frame();
  // Seen from z = -10 the opaque boxes lie 11 and 30 units away and are drawn nearest first; the
  // glass ones lie 25 and 12 away and are drawn farthest first, after all opaque ones.
  EXPECT_EQ(Names(pipeline.frameDraws()),
            (std::vector<std::string>{"NearOpaque:0", "FarOpaque:0", "FarGlass:0", "NearGlass:0"}));
}

TEST_F(PipelineTest, CullingMaskAndDisabledRenderersAreSkipped) {
  auto m = Material::Create();
  MakeBox("Default", {0, 0, 0}, m);
  MakeBox("Ball", {0, 0, 0}, m, Layers::Ball);
  auto* hidden = MakeBox("Hidden", {0, 0, 0}, m);
  hidden->SetEnabled(false);
  // The mask holds just the Ball layer's bit, so boxes left on layer 0 are not drawn.
  cam->cullingMask = LayerMask(1u << Layers::Ball);
  runner.Frame();
  EXPECT_EQ(Names(pipeline.frameDraws()), (std::vector<std::string>{"Ball:0"}));
}

TEST_F(PipelineTest, BeginCameraChangesApplyToThatFrameAndPassesDrawHiddenRenderers) {
  auto m = Material::Create();
  auto* wall = MakeBox("Wall", {0, 0, 0}, m);
  MakeBox("Floor", {0, 0, 5}, m);
  auto feature = std::make_shared<Feature>();
  pipeline.AddRendererFeature(feature);
  std::vector<std::string> order;
  // The callback runs before the camera's draws are chosen: disabling the wall here removes it
  // from the ordinary draws of this same frame, while the pass, which names it directly, still
  // draws it.
  auto begin = RenderPipelineManager::beginCameraRendering().Subscribe([&](Camera& c) {
    EXPECT_EQ(&c, cam);
    order.push_back("begin");
    wall->SetEnabled(false);
    feature->pass.renderers = {wall};
  });
  auto end = RenderPipelineManager::endCameraRendering().Subscribe([&](Camera&) {
    order.push_back("end");
    wall->SetEnabled(true);
  });
  runner.Frame();
  EXPECT_EQ(order, (std::vector<std::string>{"begin", "end"}));
  EXPECT_EQ(Names(pipeline.frameDraws()),
            (std::vector<std::string>{"Floor:0", "Wall:2@TwoPass", "Wall:0@TwoPass"}));
  // One camera and one frame give one cleanup, which also emptied the list.
  EXPECT_EQ(feature->pass.cleanups, 1);
  EXPECT_TRUE(feature->pass.renderers.empty());
  EXPECT_TRUE(wall->enabled());
}

TEST_F(PipelineTest, EveryEnabledCameraRendersInDepthOrder) {
  auto m = Material::Create();
  MakeBox("Box", {0, 0, 0}, m);
  auto* second = GameObject::Create("Second")->AddComponent<Camera>();
  second->transform().SetPosition({0, 0, -5});
  // Lower than the first camera's untouched depth, so this camera renders first although it was
  // created later.
  second->depth = -1;
  std::vector<Camera*> seen;
  auto sub = pipeline.beginCameraRendering.Subscribe([&](Camera& c) { seen.push_back(&c); });
  runner.Frame();
  EXPECT_EQ(seen, (std::vector<Camera*>{second, cam}));
  // One box seen by two cameras makes two draws. The assertion also guards the indexing below.
  ASSERT_EQ(pipeline.frameDraws().size(), 2u);
  EXPECT_EQ(pipeline.frameDraws()[0].camera, second);
}

TEST_F(PipelineTest, SubmeshesDrawWithTheirMaterials) {
  auto a = Material::Create(), b = Material::Create();
  auto* r = MakeBox("Two", {0, 0, 0}, a);
  auto mesh = ProceduralMesh::Box();
  // Two index ranges, 0 to 17 and 18 to 35, of six triangles each.
  mesh->SetSubMeshes({{0, 18}, {18, 18}});
  r->GetComponent<MeshFilter>()->sharedMesh = mesh;
  // Materials pair with submeshes by position: a with 0, b with 1.
  r->SetSharedMaterials({a, b});
  runner.Frame();
  ASSERT_EQ(pipeline.frameDraws().size(), 2u);
  for (const auto& d : pipeline.frameDraws()) EXPECT_EQ(d.material, d.submesh == 0 ? a : b);
}

}  // namespace
