#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/render/render_pipeline.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {
Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
}  // namespace

UISystem::UISystem() {
  overlay_ = RenderPipeline::Current().AddOverlay(0, [this](RenderBackend* backend) {
    // Without a backend nothing is drawn; the event system lays the canvases out for its hit
    // tests at the start of every frame.
    if (!backend) return;
    UpdateLayout();
    BuildBatches();
    for (const auto& b : batches_) {
      backend->DrawScreenTriangles(b.texture.get(), b.vertices.data(), b.vertices.size(), b.clip);
    }
  });
}

UISystem::~UISystem() {
  if (auto* p = RenderPipeline::TryCurrent()) p->RemoveOverlay(overlay_);
}

UISystem& UISystem::Current() { return Engine::Current().Service<UISystem>(); }
UISystem* UISystem::TryCurrent() {
  auto* e = Engine::TryCurrent();
  return e ? e->FindService<UISystem>() : nullptr;
}

void UISystem::Register(Canvas* c) {
  if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
}
void UISystem::Unregister(Canvas* c) { std::erase(canvases_, c); }

std::vector<Canvas*> UISystem::rootCanvases() const {
  std::vector<Canvas*> out;
  for (Canvas* c : canvases_) {
    if (c->isRootCanvas()) out.push_back(c);
  }
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

void UISystem::LayoutTree(RectTransform& rt, const Rect* parentRect) {
  // Fitters size the element first; its group then places the children, which lay out next.
  if (auto* fitter = rt.GetComponent<ContentSizeFitter>(); fitter && fitter->enabled()) fitter->SetLayout();
  if (parentRect) {
    rt.ApplyToTransform(*parentRect);
  } else {
    rt.ApplyToTransform();
  }
  if (auto* group = rt.GetComponent<LayoutGroup>(); group && group->enabled()) group->SetLayout();
  // Each rectangle is worked out once and handed down, not again from the root for every child.
  // (An element laid out below a parent is never a root canvas.)
  const Rect own = parentRect ? rt.RectInParent({parentRect->width, parentRect->height}) : rt.rect();
  for (Transform* child : rt.transform().children()) {
    if (!child->gameObject().activeSelf()) continue;
    if (auto* c = child->gameObject().GetComponent<RectTransform>()) LayoutTree(*c, &own);
  }
}

void UISystem::UpdateLayout() {
  for (Canvas* c : rootCanvases()) {
    auto& rt = EnsureRectTransform(c->gameObject());
    if (c->renderMode != RenderMode::WorldSpace) {
      // A screen-space canvas sits on the screen with one canvas unit = scaleFactor pixels.
      Rect px = c->pixelRect();
      float s = c->scaleFactor();
      Transform& t = c->transform();
      Vector3 pos{px.x + px.width * rt.pivot.x, px.y + px.height * rt.pivot.y, 0.0f};
      if (t.position() != pos) t.SetPosition(pos);
      if (t.localScale() != Vector3(s, s, 1.0f)) t.SetLocalScale({s, s, 1.0f});
      if (t.rotation() != Quaternions::Identity()) t.SetRotation(Quaternions::Identity());
      rt.sizeDelta = c->logicalSize();
    }
    LayoutTree(rt, nullptr);
  }
}

void UISystem::CollectGraphics(GameObject& go, float alpha, const Rect& clip, Canvas* canvas, bool withMeshes) {
  if (!go.activeInHierarchy()) return;
  Rect childClip = clip;
  // The drawing order alone depends on neither fading nor clipping.
  if (withMeshes) {
    for (auto* group : go.GetComponents<CanvasGroup>()) {
      if (!group->enabled()) continue;
      alpha = group->ignoreParentGroups ? group->alpha : alpha * group->alpha;
    }
    if (auto* mask = go.GetComponent<RectMask2D>(); mask && mask->enabled()) {
      if (auto* rt = go.GetComponent<RectTransform>()) childClip = Intersect(clip, rt->worldRect());
    }
  }
  for (Graphic* g : go.GetComponents<Graphic>()) {
    if (!g->enabled()) continue;
    g->depth_ = static_cast<int>(drawOrder_.size());
    drawOrder_.push_back(g);
    if (!withMeshes || alpha <= 0.0f) continue;
    scratch_.clear();
    g->PopulateMesh(scratch_);
    if (scratch_.empty()) continue;
    Matrix4x4 m = g->transform().localToWorldMatrix();
    Color tint = g->tintColor;
    auto tex = g->mainTexture();
    if (batches_.empty() || batches_.back().texture != tex || batches_.back().clip != childClip ||
        batches_.back().canvas != canvas) {
      batches_.push_back(UIBatch{tex, {}, childClip, canvas});
    }
    auto& out = batches_.back().vertices;
    for (auto v : scratch_) {
      Vector4 p = m * Vector4(v.position, 0.0f, 1.0f);
      v.position = {p.x, p.y};
      v.color = v.color * tint;
      v.color.a *= alpha;
      out.push_back(v);
    }
  }
  for (Transform* child : go.transform().children()) {
    CollectGraphics(child->gameObject(), alpha, childClip, canvas, withMeshes);
  }
}

void UISystem::Collect(bool withMeshes) {
  // Hit testing leaves the last drawn batches alone.
  if (withMeshes) batches_.clear();
  drawOrder_.clear();
  for (Canvas* c : rootCanvases()) {
    if (c->renderMode == RenderMode::WorldSpace) continue;
    CollectGraphics(c->gameObject(), 1.0f, c->pixelRect(), c, withMeshes);
  }
}

const std::vector<UIBatch>& UISystem::BuildBatches() {
  Collect(true);
  return batches_;
}

void UISystem::BuildDrawOrder() { Collect(false); }

}  // namespace engine
