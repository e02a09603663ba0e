/*
 * Owns the see-through pass: Create builds it, SetRenderers passes on the current list and
 * AddRenderPasses queues it; before Create the last two do nothing.
 */
#include "match/view/transparency_render_feature.h"

namespace golf {

void TransparencyRenderFeature::Create() { transparentObjectsPass = std::make_unique<TransparentObjectsPass>(PassTag); }

void TransparencyRenderFeature::AddRenderPasses(engine::ScriptableRenderer& renderer, engine::Camera&) {
  if (transparentObjectsPass) renderer.EnqueuePass(transparentObjectsPass.get());
}

void TransparencyRenderFeature::SetRenderers(const std::vector<engine::Renderer*>& renderers) {
  if (transparentObjectsPass) transparentObjectsPass->SetRenderers(renderers);
}

}  // namespace golf
