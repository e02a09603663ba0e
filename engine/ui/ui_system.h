#pragma once
// The per-engine UI state: the enabled canvases, their layout pass and their drawing as a
// screen overlay of the render pipeline. The built batches stay readable for tests.
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/render_backend.h"
#include "engine/render/texture.h"

namespace engine {

class Canvas;
class Graphic;
class RectTransform;

struct UIBatch {
  std::shared_ptr<Texture2D> texture;
  std::vector<ScreenVertex> vertices;
  Rect clip;
  Canvas* canvas = nullptr;
};

class UISystem : public EngineService {
 public:
  UISystem();
  ~UISystem() override;
  static UISystem& Current();
  static UISystem* TryCurrent();

  void Register(Canvas* c);
  void Unregister(Canvas* c);
  // Root canvases, lowest sortingOrder first.
  std::vector<Canvas*> rootCanvases() const;

  // Lays out every canvas; idempotent within a frame unless forced.
  void UpdateLayout();
  // Builds the draw batches of every canvas (and the graphics' depths).
  const std::vector<UIBatch>& BuildBatches();
  // Only the graphics' drawing order and depths, which hit testing needs; no meshes.
  void BuildDrawOrder();
  const std::vector<UIBatch>& batches() const { return batches_; }
  // Graphics in drawing order from the last build.
  const std::vector<Graphic*>& drawOrder() const { return drawOrder_; }

 private:
  // Lays out one element and its children; `parentRect` is its parent's rectangle when known.
  void LayoutTree(RectTransform& rt, const Rect* parentRect);
  void CollectGraphics(GameObject& go, float alpha, const Rect& clip, Canvas* canvas, bool withMeshes);
  void Collect(bool withMeshes);
  std::vector<Canvas*> canvases_;
  std::vector<UIBatch> batches_;
  std::vector<Graphic*> drawOrder_;
  std::vector<ScreenVertex> scratch_;
  HookId overlay_;
};

}  // namespace engine
