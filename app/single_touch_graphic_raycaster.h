#pragma once
// The interface reacts to one finger: hit testing answers the mouse and the first touch only
// (pointer ids up to 0); any other touch hits nothing, whatever the canvas's own setting.
#include "engine/ui/event_system.h"

namespace golf {

class SingleTouchGraphicRaycaster : public engine::GraphicRaycaster {
 public:
  void Raycast(const engine::PointerEventData& eventData, std::vector<engine::RaycastResult>& results) override;
};

}  // namespace golf
