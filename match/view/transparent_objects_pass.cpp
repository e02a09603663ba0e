#include "match/view/transparent_objects_pass.h"

#include "engine/render/command_buffer.h"
#include "engine/render/renderer.h"

namespace golf {

TransparentObjectsPass::TransparentObjectsPass(std::string profilerTag) : m_ProfilerTag(std::move(profilerTag)) {
  // After everything else of the camera, so the objects blend over what lies behind them.
  renderPassEvent = engine::RenderPassEvent::AfterRenderingTransparents;
}

void TransparentObjectsPass::Execute(engine::ScriptableRenderContext& context, engine::Camera&) {
  if (!renderers) return;
  auto buffer = engine::CommandBufferPool::Get(m_ProfilerTag);
  for (int pass : {DepthPass, ShadingPass}) {
    for (engine::Renderer* renderer : *renderers) buffer->DrawRenderer(renderer, renderer->sharedMaterial(), 0, pass);
    context.ExecuteCommandBuffer(*buffer);
    buffer->Clear();
  }
  engine::CommandBufferPool::Release(std::move(buffer));
}

}  // namespace golf
