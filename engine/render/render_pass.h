#pragma once
// Custom render passes and the features that queue them for each camera.
#include <algorithm>
#include <vector>

namespace engine {

class Camera;
class CommandBuffer;
class RenderPipeline;

// Where in a camera's frame a pass runs.
enum class RenderPassEvent {
  BeforeRenderingOpaques = 250,
  AfterRenderingOpaques = 300,
  BeforeRenderingTransparents = 450,
  AfterRenderingTransparents = 500,
};

class ScriptableRenderContext {
 public:
  ScriptableRenderContext(RenderPipeline& pipeline, Camera& camera) : pipeline_(pipeline), camera_(camera) {}
  // Draws what the buffer recorded, now, for this context's camera.
  void ExecuteCommandBuffer(const CommandBuffer& buffer);
  Camera& camera() const { return camera_; }

 private:
  RenderPipeline& pipeline_;
  Camera& camera_;
};

class ScriptableRenderPass {
 public:
  virtual ~ScriptableRenderPass() = default;
  RenderPassEvent renderPassEvent = RenderPassEvent::AfterRenderingOpaques;
  virtual void Execute(ScriptableRenderContext& context, Camera& camera) = 0;
  // After the camera the pass was queued for has rendered.
  virtual void FrameCleanup() {}
};

// The per-camera queue a feature adds its passes to.
class ScriptableRenderer {
 public:
  void EnqueuePass(ScriptableRenderPass* pass) { passes_.push_back(pass); }
  const std::vector<ScriptableRenderPass*>& passes() const { return passes_; }
  void Reset() { passes_.clear(); }
  void SortByEvent() {
    std::stable_sort(passes_.begin(), passes_.end(),
                     [](auto* a, auto* b) { return a->renderPassEvent < b->renderPassEvent; });
  }

 private:
  std::vector<ScriptableRenderPass*> passes_;
};

class ScriptableRendererFeature {
 public:
  virtual ~ScriptableRendererFeature() = default;
  // Once, when the feature is added to the pipeline.
  virtual void Create() {}
  // Every camera, every frame.
  virtual void AddRenderPasses(ScriptableRenderer& renderer, Camera& camera) = 0;
};

}  // namespace engine
