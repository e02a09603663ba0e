/*
 * Builds the root canvas and the anchored UI objects that the simulated ad and support screens are
 * made of.
 */
#include "engine/platform/simulated_sdk_screen.h"

#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace engine {

GameObject* CreateSimulatedSdkCanvas(const std::string& name, int sortingOrder) {
  GameObject* root = GameObject::Create(name);
  DontDestroyOnLoad(root);
  root->AddComponent<Canvas>()->sortingOrder = sortingOrder;
  auto* scaler = root->AddComponent<CanvasScaler>();
  scaler->referenceResolution = {1920, 1080};
  scaler->matchWidthOrHeight = 1.0f;
  // Lets the canvas receive taps; buttons placed on it depend on this.
  root->AddComponent<GraphicRaycaster>();
  return root;
}

GameObject* CreatePlacedUIObject(const std::string& name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax,
                                 Vector2 position, Vector2 size) {
  GameObject* go = CreateUIObject(name, parent);
  auto& rect = EnsureRectTransform(*go);
  rect.anchorMin = anchorMin;
  rect.anchorMax = anchorMax;
  rect.anchoredPosition = position;
  // Added to the span of the anchors: with anchors {0,0} to {1,1}, size {0,0} fills the parent,
  // while with equal anchors it is the size itself.
  rect.sizeDelta = size;
  return go;
}

}  // namespace engine
