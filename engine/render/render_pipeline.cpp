/*
 * Drives a frame from the engine's render hook: cameras are rendered one by one, then the
 * overlays. For each camera it culls and sorts the registered renderers, lets features queue
 * passes, and interleaves those passes with the opaque and transparent draws. Ordinary draws and
 * command buffers both end in Submit, which records the draw and forwards it to the backend if
 * there is one. The draw list, pass queue and shadow list are members reused by each camera, so
 * their contents hold for one camera at a time.
 */
#include "engine/render/render_pipeline.h"

#include <algorithm>
#include <map>

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/screen.h"

namespace engine {
namespace {

// Planes (normal, offset) of a view-projection matrix's frustum, for sphere tests.
struct Frustum {
  Vector4 planes[6];
  explicit Frustum(const Matrix4x4& m) {
    glm::mat4 t = glm::transpose(m);
    // A point is inside when -w <= x <= w, and likewise for y and z, so each plane is the matrix's
    // fourth row plus or minus another row. The transpose is there because glm indexes columns.
    planes[0] = t[3] + t[0];
    planes[1] = t[3] - t[0];
    planes[2] = t[3] + t[1];
    planes[3] = t[3] - t[1];
    planes[4] = t[3] + t[2];
    planes[5] = t[3] - t[2];
    // With unit normals the plane test yields a world distance that can be compared with a radius.
    for (auto& p : planes) p /= glm::length(Vector3(p));
  }
  bool Intersects(const Vector3& center, float radius) const {
    for (const auto& p : planes) {
      // Normals point inwards. At radius 2, a centre 3 units outside a plane is rejected and one 1
      // unit outside is kept. A sphere near a frustum corner may pass although it is out of view,
      // which costs a draw but loses nothing.
      if (glm::dot(Vector3(p), center) + p.w < -radius) return false;
    }
    return true;
  }
};

template <class T>
void AddUnique(std::vector<T*>& list, T* item) {
  // Registering twice is harmless, and the list keeps registration order, which sun() and ties in
  // the draw sort rely on.
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
template <class T>
void RemoveItem(std::vector<T*>& list, T* item) {
  std::erase(list, item);
}

}  // namespace

RenderPipeline::RenderPipeline() {
  hook_ = Engine::Current().AddHook(FrameStage::Render, [this] { RenderFrame(); });
}
// The hook captures this, so it has to go before the pipeline does. The engine may already be
// gone, hence TryCurrent.
RenderPipeline::~RenderPipeline() {
  if (auto* e = Engine::TryCurrent()) e->RemoveHook(hook_);
}

RenderPipeline& RenderPipeline::Current() { return Engine::Current().Service<RenderPipeline>(); }
RenderPipeline* RenderPipeline::TryCurrent() {
  auto* e = Engine::TryCurrent();
  return e ? e->FindService<RenderPipeline>() : nullptr;
}

void RenderPipeline::AddRendererFeature(std::shared_ptr<ScriptableRendererFeature> feature) {
  if (!feature) return;
  feature->Create();
  features_.push_back(std::move(feature));
}
void RenderPipeline::RemoveRendererFeature(const std::shared_ptr<ScriptableRendererFeature>& feature) {
  std::erase(features_, feature);
}

HookId RenderPipeline::AddOverlay(int order, Overlay overlay) {
  uint64_t id = nextOverlayId_++;
  // upper_bound places a new overlay after those of equal order, so equals run in the order they
  // were added.
  auto it = std::upper_bound(overlays_.begin(), overlays_.end(), order,
                             [](int o, const OverlayEntry& e) { return o < e.order; });
  overlays_.insert(it, OverlayEntry{id, order, std::move(overlay)});
  return HookId{id};
}
void RenderPipeline::RemoveOverlay(HookId id) {
  std::erase_if(overlays_, [&](const OverlayEntry& e) { return e.id == id.value; });
}

void RenderPipeline::Register(Renderer* r) { AddUnique(renderers_, r); }
void RenderPipeline::Unregister(Renderer* r) { RemoveItem(renderers_, r); }
void RenderPipeline::Register(Camera* c) { AddUnique(cameras_, c); }
void RenderPipeline::Unregister(Camera* c) { RemoveItem(cameras_, c); }
void RenderPipeline::Register(Light* l) { AddUnique(lights_, l); }
void RenderPipeline::Unregister(Light* l) { RemoveItem(lights_, l); }

// Light::OnDisable unregisters a light, so this list needs no enabled check; the earliest
// registered directional light wins.
Light* RenderPipeline::sun() const {
  for (Light* l : lights_) {
    if (l->type == LightType::Directional) return l;
  }
  return nullptr;
}

void RenderPipeline::RenderFrame() {
  frameDraws_.clear();
  beginFrameRendering.Invoke();
  if (backend_) backend_->BeginFrame(Screen::width(), Screen::height());
  for (Camera* camera : Camera::allCameras()) RenderCamera(*camera);
  // Overlays may remove themselves while running.
  auto overlays = overlays_;
  // Works on the copy, so an overlay removed by an earlier one still runs this frame, and one
  // added now first runs in the next.
  for (auto& o : overlays) o.overlay(backend_);
  if (backend_) backend_->EndFrame();
  ++framesRendered_;
}

void RenderPipeline::BuildDrawList(const Camera& camera, std::vector<DrawItem>& out) {
  out.clear();
  Frustum frustum(camera.projectionMatrix() * camera.worldToCameraMatrix());
  Vector3 camPos = camera.transform().position();
  Vector3 camFwd = camera.transform().forward();
  for (Renderer* r : renderers_) {
    if (!camera.cullingMask.Contains(r->gameObject().layer)) continue;
    const auto& mats = r->sharedMaterials();
    if (mats.empty()) continue;
    RenderGeometry geometry;
    if (!r->GetGeometry(camera, geometry) || !geometry.mesh) continue;
    // One matrix per renderer: the mesh's own box moved into the world.
    Bounds b = geometry.mesh->bounds().Transformed(geometry.localToWorld);
    // A box without extent gives nothing to cull by, so such geometry is always kept and its depth
    // is taken from the matrix's translation.
    bool hasBounds = b.extents != Vector3(0);
    if (hasBounds && !frustum.Intersects(b.center, glm::length(b.extents))) continue;
    Vector3 center = hasBounds ? b.center : Vector3(geometry.localToWorld[3]);
    // Depth along the view axis, not straight distance: for a camera at the origin facing +z, a
    // centre at (3, 0, 10) has depth 10.
    float depth = glm::dot(center - camPos, camFwd);
    int subMeshes = geometry.mesh->subMeshCount();
    // Extra materials beyond the submeshes draw the last submesh again, as authored meshes expect.
    int slots = std::max(subMeshes, static_cast<int>(mats.size()));
    // Two submeshes with three materials draw submeshes 0, 1, 1; three submeshes with one material
    // draw only submesh 0. Empty material slots are skipped.
    for (int i = 0; i < slots && i < static_cast<int>(mats.size()); ++i) {
      if (!mats[static_cast<size_t>(i)]) continue;
      DrawItem item;
      item.renderer = r;
      // Points into the renderer's own material list, which must not be resized until this
      // camera's draws are submitted.
      item.material = &mats[static_cast<size_t>(i)];
      item.submesh = std::min(i, subMeshes - 1);
      item.geometry = geometry;
      item.queue = (*item.material)->effectiveRenderQueue();
      item.depth = depth;
      out.push_back(item);
    }
  }
  std::stable_sort(out.begin(), out.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    bool transparent = a.queue >= RenderQueue::Transparent;
    // Blending depends on what is already drawn, so sortingOrder decides first and then the
    // farther item goes first. Opaque items ignore sortingOrder. Full ties keep registration
    // order.
    if (transparent) {
      if (a.renderer->sortingOrder != b.renderer->sortingOrder) return a.renderer->sortingOrder < b.renderer->sortingOrder;
      return a.depth > b.depth;
    }
    // Front to back first: a software rasteriser gains most from early depth rejection.
    if (a.depth != b.depth) return a.depth < b.depth;
    // At equal depth, items that share a material end up next to each other.
    return a.material->get() < b.material->get();
  });
}

void RenderPipeline::Submit(Camera& camera, Renderer& renderer, const std::shared_ptr<Material>& material,
                            int submesh, int pass, const RenderGeometry& geometry, const std::string& source) {
  // Recorded even when there is no backend, mesh or material to draw with. The record shares
  // ownership of the material, so it outlives a later swap.
  if (recordDraws) frameDraws_.push_back(DrawRecord{&camera, &renderer, material, submesh, pass, source});
  if (backend_ && geometry.mesh && material) {
    DrawCall call{geometry.mesh, submesh, material.get(), pass, geometry.localToWorld, renderer.receiveShadows};
    backend_->Draw(camera, call);
  }
}

void RenderPipeline::RunPasses(Camera& camera, ScriptableRenderContext& context, RenderPassEvent from,
                               RenderPassEvent to) {
  for (ScriptableRenderPass* pass : queue_.passes()) {
    // The range excludes its end, so back-to-back ranges run each pass once: a pass at 300 is left
    // out of the range ending there and runs in the next.
    if (pass->renderPassEvent >= from && pass->renderPassEvent < to) pass->Execute(context, camera);
  }
}

void RenderPipeline::RenderCamera(Camera& camera) {
  beginCameraRendering.Invoke(camera);
  // A handler may switch the camera off; its end event still comes, so swaps get undone.
  if (!camera.isActiveAndEnabled()) {
    endCameraRendering.Invoke(camera);
    return;
  }
  // Built after the begin event: its handlers may hide renderers or swap materials.
  BuildDrawList(camera, drawList_);
  // Passes are queued afresh for each camera; the stable sort then keeps the order features added
  // them within the same event.
  queue_.Reset();
  for (auto& f : features_) f->AddRenderPasses(queue_, camera);
  queue_.SortByEvent();
  if (backend_) {
    shadowCasters_.clear();
    // Walks all renderers, not the culled draw list, because an object out of view can still throw
    // a shadow into it. The material from sharedMaterial() decides for the whole renderer and is
    // used for each submesh.
    for (Renderer* r : renderers_) {
      if (!r->castShadows || !camera.cullingMask.Contains(r->gameObject().layer)) continue;
      auto m = r->sharedMaterial();
      if (!m || m->isBlended() || m->effectiveRenderQueue() >= RenderQueue::Transparent) continue;
      RenderGeometry g;
      if (!r->GetGeometry(camera, g) || !g.mesh) continue;
      for (int s = 0; s < g.mesh->subMeshCount(); ++s) {
        shadowCasters_.push_back(DrawCall{g.mesh, s, m.get(), Shaders::ShadowCasterPass, g.localToWorld, false});
      }
    }
    backend_->RenderShadows(camera, shadowCasters_.data(), shadowCasters_.size());
    backend_->BeginCamera(camera);
  }
  ScriptableRenderContext context(*this, camera);
  constexpr auto lowest = static_cast<RenderPassEvent>(0);
  constexpr auto highest = static_cast<RenderPassEvent>(100000);
  RunPasses(camera, context, lowest, RenderPassEvent::AfterRenderingOpaques);
  size_t i = 0;
  // The list is sorted by queue, so the index stops at the first transparent item and the second
  // loop carries on from there.
  for (; i < drawList_.size() && drawList_[i].queue < RenderQueue::Transparent; ++i) {
    const auto& d = drawList_[i];
    Submit(camera, *d.renderer, *d.material, d.submesh, Shaders::ShadingPass, d.geometry, {});
  }
  // Covers both the after-opaques and before-transparents events, since nothing is drawn between
  // them.
  RunPasses(camera, context, RenderPassEvent::AfterRenderingOpaques, RenderPassEvent::AfterRenderingTransparents);
  for (; i < drawList_.size(); ++i) {
    const auto& d = drawList_[i];
    Submit(camera, *d.renderer, *d.material, d.submesh, Shaders::ShadingPass, d.geometry, {});
  }
  RunPasses(camera, context, RenderPassEvent::AfterRenderingTransparents, highest);
  if (backend_) backend_->EndCamera(camera);
  // The queue holds plain pointers, so a pass must stay alive until its cleanup here.
  for (ScriptableRenderPass* pass : queue_.passes()) pass->FrameCleanup();
  endCameraRendering.Invoke(camera);
}

// Geometry is fetched at execution, not when the command was recorded, so the renderer must still
// exist. Culling mask, frustum and sorting do not apply: commands draw in recorded order.
void ScriptableRenderContext::ExecuteCommandBuffer(const CommandBuffer& buffer) {
  for (const auto& cmd : buffer.commands()) {
    if (!cmd.renderer) continue;
    RenderGeometry g;
    if (!cmd.renderer->GetGeometry(camera_, g)) continue;
    pipeline_.Submit(camera_, *cmd.renderer, cmd.material, cmd.submeshIndex, cmd.shaderPass, g, buffer.name);
  }
}

void CommandBuffer::DrawRenderer(Renderer* renderer, std::shared_ptr<Material> material, int submeshIndex,
                                 int shaderPass) {
  commands_.push_back({renderer, std::move(material), submeshIndex, shaderPass});
}

namespace {
// One free list shared by all callers, created on first use.
std::vector<std::shared_ptr<CommandBuffer>>& FreeBuffers() {
  static std::vector<std::shared_ptr<CommandBuffer>> free;
  return free;
}
}  // namespace

std::shared_ptr<CommandBuffer> CommandBufferPool::Get(const std::string& name) {
  auto& free = FreeBuffers();
  if (free.empty()) return std::make_shared<CommandBuffer>(name);
  auto b = std::move(free.back());
  free.pop_back();
  b->name = name;
  // Release keeps the old commands, so they are wiped here before the buffer is handed out again.
  b->Clear();
  return b;
}
// The caller must stop using the buffer after this. Releasing it twice would give the same buffer
// to two later Get calls.
void CommandBufferPool::Release(std::shared_ptr<CommandBuffer> buffer) {
  if (buffer) FreeBuffers().push_back(std::move(buffer));
}

void Light::OnEnable() { RenderPipeline::Current().Register(this); }
// May run during shutdown when the pipeline is already gone, so a missing one is simply skipped.
void Light::OnDisable() {
  if (auto* p = RenderPipeline::TryCurrent()) p->Unregister(this);
}

}  // namespace engine
