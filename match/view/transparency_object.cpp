#include "match/view/transparency_object.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "match/view/transparency_controller.h"

namespace golf {

void TransparencyObject::Awake() {
  Colliders = GetComponentsInChildren<engine::Collider>(true);
  Renderers = GetComponentsInChildren<engine::Renderer>(true);
}

// An object enabled before the controller exists stays unregistered until it is enabled again.
void TransparencyObject::OnEnable() {
  if (auto* controller = TransparencyController::DoesInstanceExist()) controller->AddTransparencyObject(*this);
}

void TransparencyObject::OnDisable() {
  if (auto* controller = TransparencyController::DoesInstanceExist()) controller->RemoveTransparencyObject(*this);
}

}  // namespace golf
