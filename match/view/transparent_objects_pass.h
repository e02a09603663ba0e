#pragma once
// Draws the see-through objects of the current camera frame: first their depth, then their
// shading, so a half-transparent object shows only its front surfaces.
#include <string>
#include <vector>

#include "engine/render/render_pass.h"

namespace engine {
class Renderer;
}

namespace golf {

class TransparentObjectsPass : public engine::ScriptableRenderPass {
 public:
  // The material's depth-writing pass and its main shading pass.
  static constexpr int DepthPass = 2;
  static constexpr int ShadingPass = 0;

  explicit TransparentObjectsPass(std::string profilerTag);

  // The list is read when the pass runs; it must outlive the camera frame.
  void SetRenderers(const std::vector<engine::Renderer*>& list) { renderers = &list; }
  const std::vector<engine::Renderer*>* Renderers() const { return renderers; }
  const std::string& ProfilerTag() const { return m_ProfilerTag; }

  void Execute(engine::ScriptableRenderContext& context, engine::Camera& camera) override;
  // Nothing is drawn for a camera that did not hand over a list of its own.
  void FrameCleanup() override { renderers = nullptr; }

 private:
  std::string m_ProfilerTag;
  const std::vector<engine::Renderer*>* renderers = nullptr;
};

}  // namespace golf
