/*
 * Finds a canvas's place among nested canvases and converts its pixel area into logical units.
 * pixelRect() feeds scaleFactor(), and both feed logicalSize(), so a change of screen or camera
 * shows on the next call with nothing cached here. Enabling and disabling adds the canvas to and
 * removes it from the UI system.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {

bool Canvas::isRootCanvas() const {
  for (Transform* t = transform().parent(); t; t = t->parent()) {
    // Disabled ancestors do not count, so a canvas below only disabled ones is a root.
    if (auto* c = t->gameObject().GetComponent<Canvas>(); c && c->enabled()) return false;
  }
  return true;
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  for (Transform* t = transform().parent(); t; t = t->parent()) {
    // The walk continues to the top, so the outermost enabled canvas wins; with none above, the
    // result is this canvas.
    if (auto* c = t->gameObject().GetComponent<Canvas>(); c && c->enabled()) root = c;
  }
  return root;
}

Rect Canvas::pixelRect() const {
  // Without a camera, this mode falls back to the whole screen.
  if (renderMode == RenderMode::ScreenSpaceCamera && worldCamera) return worldCamera->pixelRect();
  return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

float Canvas::scaleFactor() const {
  Rect r = pixelRect();
  auto* scaler = GetComponent<CanvasScaler>();
  return scaler && scaler->enabled() ? scaler->ComputeScale({r.width, r.height}) : 1.0f;
}

Vector2 Canvas::logicalSize() const {
  Rect r = pixelRect();
  float s = scaleFactor();
  // A 3840 by 2160 area at scale 2 measures 1920 by 1080 units.
  return {r.width / s, r.height / s};
}

void Canvas::ForceUpdateCanvases() {
  if (auto* ui = UISystem::TryCurrent()) ui->UpdateLayout();
}

// Rectangles remember whether their object has a canvas; see RectTransform::rect().
Canvas::Canvas() { RectTransform::ComponentsChanged(); }
Canvas::~Canvas() { RectTransform::ComponentsChanged(); }
void Canvas::OnDestroy() { RectTransform::ComponentsChanged(); }

void Canvas::Awake() {
  auto& rt = EnsureRectTransform(gameObject());
  rt.pivot = {0.5f, 0.5f};
  // Only the default layer is replaced; one set beforehand is kept.
  if (gameObject().layer == 0) gameObject().layer = 5;  // "UI"
}
void Canvas::OnEnable() { UISystem::Current().Register(this); }
void Canvas::OnDisable() {
  if (auto* ui = UISystem::TryCurrent()) ui->Unregister(this);
}

float CanvasScaler::ComputeScale(const Vector2& screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
  // Blending logarithms treats doubling and halving as equal opposites. Against 1920 by 1080, a
  // 3840 by 540 screen gives 1 and -1; at a match of 0.5 the scale is 1, where averaging the
  // ratios would give 1.25.
  float logW = std::log2(screen.x / referenceResolution.x);
  float logH = std::log2(screen.y / referenceResolution.y);
  return std::exp2(Mathf::Lerp(logW, logH, Mathf::Clamp01(matchWidthOrHeight)));
}

}  // namespace engine
