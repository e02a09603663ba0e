/*
 * Assembles a root canvas with its scaling and single-finger hit testing, and returns it active.
 */
#include "app/screen_canvas.h"

#include "app/screen_scaler.h"
#include "app/single_touch_graphic_raycaster.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"

namespace golf {

engine::Canvas* ScreenCanvas::Build(const std::string& name, int sortingOrder) {
  engine::GameObject* go = engine::GameObject::Create(name);
  // The scaler reads its reference resolution when it wakes.
  go->SetActive(false);
  auto* canvas = go->AddComponent<engine::Canvas>();
  canvas->sortingOrder = sortingOrder;
  auto* scaler = go->AddComponent<engine::CanvasScaler>();
  scaler->referenceResolution = {ReferenceWidth, ReferenceHeight};
  go->AddComponent<ScreenScaler>();
  go->AddComponent<SingleTouchGraphicRaycaster>();
  // Waking comes last, so ScreenScaler finds the CanvasScaler on the same object and computes its
  // match from the resolution set above.
  go->SetActive(true);
  return canvas;
}

}  // namespace golf
