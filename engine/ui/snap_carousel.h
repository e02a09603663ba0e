#pragma once
// A horizontal carousel of cells that snaps to one cell: dragging moves the strip, releasing
// settles on the nearest cell (or the next one after a flick), ScrollTo moves there with an ease.
// Every cell has a normalised position: 0 when centred, -1/+1 one cell to the left/right.
#include "engine/core/event.h"
#include "engine/core/tween.h"
#include "engine/ui/event_interfaces.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class SnapCarousel : public Behaviour,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
 public:
  // The strip holding the cells as children; the carousel lays them out.
  RectTransform* content = nullptr;
  float cellSpacing = 400.0f;   // distance between cell centres, canvas units
  float snapDuration = 0.3f;
  Ease snapEase = Ease::OutCubic;
  // Release speed (canvas units per second) above which a drag moves one cell in its direction.
  float flickSpeed = 800.0f;

  Event<int> OnIndexChanged;
  Event<PointerEventData&> OnBeginDragEvent;
  Event<PointerEventData&> OnDragEvent;
  Event<PointerEventData&> OnEndDragEvent;

  int cellCount() const;
  int currentIndex() const { return index_; }
  void ScrollTo(int index, float duration, Ease ease = Ease::OutCubic);
  // Cell i's offset from the centre in cells.
  float GetNormalizedPosition(int cell) const;
  // The strip's offset in cells (0 with cell 0 centred, 1 with cell 1 centred).
  float scrollPosition() const;
  bool isDragging() const { return dragging_; }

  void Start() override;
  void LateUpdate() override;
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;

 private:
  void LayoutCells();
  float UnitsPerPixel() const;
  void SetScroll(float cells);
  int index_ = 0;
  bool dragging_ = false;
  float velocity_ = 0;  // canvas units per second, smoothed over the drag
  Tween snap_;
};

}  // namespace engine
