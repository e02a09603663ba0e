#pragma once
// The render pipeline of one engine: runs in the frame's render stage, per camera (by depth):
// begin-camera event → draw list → passes before opaques → opaque draws → passes after opaques
// → transparent draws (lines, trails, particles and 3D text included) → passes after
// transparents → pass cleanup → end-camera event. Screen overlays (UI canvases) follow the last
// camera. Every draw is recorded for the frame, so headless tests can see what would be drawn.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/event.h"
#include "engine/render/command_buffer.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_pass.h"
#include "engine/render/renderer.h"

namespace engine {

class Camera;
class Light;

struct DrawRecord {
  Camera* camera = nullptr;
  Renderer* renderer = nullptr;
  std::shared_ptr<Material> material;
  int submesh = 0;
  int pass = 0;
  std::string commandBuffer;  // empty for the ordinary draw
};

// One entry of a camera's draw list.
struct DrawItem {
  Renderer* renderer = nullptr;
  const std::shared_ptr<Material>* material = nullptr;
  int submesh = 0;
  RenderGeometry geometry;
  int queue = 0;
  float depth = 0;  // distance along the camera's forward axis
};

class RenderPipeline : public EngineService {
 public:
  RenderPipeline();
  ~RenderPipeline() override;
  static RenderPipeline& Current();
  static RenderPipeline* TryCurrent();

  // Once per frame before the first camera, after every LateUpdate (virtual cameras move then).
  Event<> beginFrameRendering;
  Event<Camera&> beginCameraRendering;
  Event<Camera&> endCameraRendering;

  void AddRendererFeature(std::shared_ptr<ScriptableRendererFeature> feature);
  void RemoveRendererFeature(const std::shared_ptr<ScriptableRendererFeature>& feature);

  // Screen overlays run after every camera, in order of the key (lower first).
  using Overlay = std::function<void(RenderBackend* backend)>;
  HookId AddOverlay(int order, Overlay overlay);
  void RemoveOverlay(HookId id);

  // Null for headless runs.
  void SetBackend(RenderBackend* backend) { backend_ = backend; }
  RenderBackend* backend() const { return backend_; }

  // Draws of the last rendered frame.
  const std::vector<DrawRecord>& frameDraws() const { return frameDraws_; }
  bool recordDraws = true;

  // Runs the whole frame; the engine's render hook calls it.
  void RenderFrame();
  // The ordinary draws of one camera, sorted: opaque front to back, then transparent back to
  // front. Exposed for benchmarks and tests.
  void BuildDrawList(const Camera& camera, std::vector<DrawItem>& out);

  // Draws one renderer now, for the current camera (ordinary draws and render passes).
  void Submit(Camera& camera, Renderer& renderer, const std::shared_ptr<Material>& material, int submesh,
              int pass, const RenderGeometry& geometry, const std::string& source);

  void Register(Renderer* r);
  void Unregister(Renderer* r);
  void Register(Camera* c);
  void Unregister(Camera* c);
  void Register(Light* l);
  void Unregister(Light* l);
  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<Renderer*>& renderers() const { return renderers_; }
  // The first enabled directional light.
  Light* sun() const;
  int64_t framesRendered() const { return framesRendered_; }

 private:
  void RenderCamera(Camera& camera);
  void RunPasses(Camera& camera, ScriptableRenderContext& context, RenderPassEvent from, RenderPassEvent to);

  HookId hook_;
  RenderBackend* backend_ = nullptr;
  std::vector<Renderer*> renderers_;
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<std::shared_ptr<ScriptableRendererFeature>> features_;
  struct OverlayEntry {
    uint64_t id;
    int order;
    Overlay overlay;
  };
  std::vector<OverlayEntry> overlays_;
  uint64_t nextOverlayId_ = 1;
  std::vector<DrawRecord> frameDraws_;
  std::vector<DrawItem> drawList_;
  std::vector<DrawCall> shadowCasters_;
  ScriptableRenderer queue_;
  int64_t framesRendered_ = 0;
};

// The pipeline's per-camera events, as the game reaches them.
class RenderPipelineManager {
 public:
  static Event<Camera&>& beginCameraRendering() { return RenderPipeline::Current().beginCameraRendering; }
  static Event<Camera&>& endCameraRendering() { return RenderPipeline::Current().endCameraRendering; }
};

}  // namespace engine
