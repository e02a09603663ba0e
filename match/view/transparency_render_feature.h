#pragma once
// The pipeline feature that queues the see-through objects' pass for every camera.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/render_pass.h"
#include "match/view/transparent_objects_pass.h"

namespace golf {

class TransparencyRenderFeature : public engine::ScriptableRendererFeature {
 public:
  std::string PassTag = "TransparentObjectsFeature";

  void Create() override;
  void AddRenderPasses(engine::ScriptableRenderer& renderer, engine::Camera& camera) override;
  void SetRenderers(const std::vector<engine::Renderer*>& renderers);
  // Null until the feature has joined a pipeline.
  TransparentObjectsPass* Pass() const { return transparentObjectsPass.get(); }

 private:
  std::unique_ptr<TransparentObjectsPass> transparentObjectsPass;
};

}  // namespace golf
