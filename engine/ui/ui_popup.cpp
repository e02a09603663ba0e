/*
 * Finds popups by name and builds those the scene lacks. Builders and the popup canvas live in a
 * registry reached through the current engine. Get() searches the scene first and calls a builder
 * only when that fails; ShowPopup() then shows the result.
 */
#include "engine/ui/ui_popup.h"

#include <map>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"

namespace engine {
namespace {
struct PopupRegistry : EngineService {
  std::map<std::string, UIPopup::Builder> builders;
  ObjectPtr<Transform> canvas;
};
PopupRegistry& ThePopupRegistry() { return Engine::Current().Service<PopupRegistry>(); }

Transform* PopupCanvas() {
  auto& r = ThePopupRegistry();
  // Tested on each call, so the canvas is made on first need and again if the pointer has become
  // null.
  if (!r.canvas) {
    auto* go = GameObject::Create("PopupCanvas");
    auto* canvas = go->AddComponent<Canvas>();
    canvas->sortingOrder = 1000;
    auto* scaler = go->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1920, 1080};
    scaler->matchWidthOrHeight = 1.0f;
    go->AddComponent<GraphicRaycaster>();
    r.canvas = &go->transform();
  }
  return r.canvas.get();
}
}  // namespace

// Registering a name again replaces its builder, but a popup already in the scene is still found
// first.
void UIPopup::RegisterPopup(const std::string& name, Builder builder) { ThePopupRegistry().builders[name] = std::move(builder); }
bool UIPopup::IsRegistered(const std::string& name) { return ThePopupRegistry().builders.contains(name); }
void UIPopup::SetPopupCanvas(Transform* canvas) { ThePopupRegistry().canvas = canvas; }

UIPopup* UIPopup::Get(const std::string& name) {
  for (UIPopup* p : FindObjectsOfType<UIPopup>(true)) {
    // A popup about to be destroyed is passed over, so a new one can be built in its place.
    if (p->PopupName == name && !p->destroyRequested()) return p;
  }
  auto& r = ThePopupRegistry();
  auto it = r.builders.find(name);
  if (it == r.builders.end()) return nullptr;
  GameObject* go = it->second(PopupCanvas());
  // The UIPopup may sit on a child of the object the builder returns.
  UIPopup* popup = go ? go->GetComponentInChildren<UIPopup>(true) : nullptr;
  if (!popup) {
    Debug::LogError("The builder of popup " + name + " made no UIPopup");
    return nullptr;
  }
  // Overrides the name the builder gave, so the next Get() finds this popup instead of building
  // another.
  popup->PopupName = name;
  // A new popup waits hidden until it is shown.
  if (!popup->IsHidden()) popup->Hide(true);
  return popup;
}

UIPopup* UIPopup::ShowPopup(const std::string& name, bool instant) {
  UIPopup* p = Get(name);
  if (!p) {
    Debug::LogError("Error showing popup " + name);
    return nullptr;
  }
  p->Show(instant);
  return p;
}

void UIPopup::Awake() {
  // Both fields are filled in before the base Awake() runs. A view name that is already set is
  // kept, while the category is overwritten.
  if (ViewName.empty()) ViewName = PopupName;
  ViewCategory = "Popup";
  UIView::Awake();
}

void UIPopup::Update() {
  if (hideOnBackButton && IsVisible() && Input::GetKeyDown(KeyCode::Escape)) Hide();
}

}  // namespace engine
