/*
 * Pointer ids above 0 return early and add no results; the others get the base class's hit test.
 */
#include "app/single_touch_graphic_raycaster.h"

namespace golf {

void SingleTouchGraphicRaycaster::Raycast(const engine::PointerEventData& eventData,
                                          std::vector<engine::RaycastResult>& results) {
  if (eventData.pointerId > 0) return;
  engine::GraphicRaycaster::Raycast(eventData, results);
}

}  // namespace golf
