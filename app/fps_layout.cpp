/*
 * Wires the counter on an inactive root and switches it on last, so that Awake, which may destroy
 * the object, comes after both labels are set.
 */
#include "app/fps_layout.h"

#include "app/fps.h"
#include "economy/screen_parts.h"
#include "engine/ui/canvas.h"

namespace golf {
namespace {

using namespace screen_parts;
constexpr int FpsSortingOrder = 3000;  // over the dialogs too

}  // namespace

Fps* BuildFpsCounter() {
  engine::GameObject* root = engine::GameObject::Create("Fps");
  root->SetActive(false);
  engine::DontDestroyOnLoad(root);
  root->AddComponent<engine::Canvas>()->sortingOrder = FpsSortingOrder;
  auto* scaler = root->AddComponent<engine::CanvasScaler>();
  scaler->referenceResolution = {1280, 720};
  scaler->matchWidthOrHeight = 1.0f;
  auto* fps = root->AddComponent<Fps>();
  engine::GameObject* rate = Box("FpsText", &root->transform(), {1, 1}, {120, 30}, {-70, -20});
  fps->textFps = Label(*rate, 22, engine::TextAnchor::MiddleRight, palette::Text);
  // Same width and horizontal position as the label above, so the right-aligned numbers end on one
  // line; it sits 26 units lower, its own height.
  engine::GameObject* frame = Box("FrameTimeText", &root->transform(), {1, 1}, {120, 26}, {-70, -46});
  fps->textFrameTime = Label(*frame, 18, engine::TextAnchor::MiddleRight, palette::TextDim);
  root->SetActive(true);
  return fps;
}

}  // namespace golf
