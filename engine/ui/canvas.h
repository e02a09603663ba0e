#pragma once
// Canvases: the roots of UI trees. A screen-space canvas maps its tree onto the screen in
// pixels, scaled by its CanvasScaler; canvases draw after every camera, lower sortingOrder first.
#include <vector>

#include "engine/core/game_object.h"

namespace engine {

class Camera;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Behaviour {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  // For ScreenSpaceCamera: the camera the canvas is shown through (drawn over its view).
  Camera* worldCamera = nullptr;
  float planeDistance = 100.0f;
  int sortingOrder = 0;

  bool isRootCanvas() const;
  Canvas* rootCanvas();
  // Logical units per pixel inverse: 2 means one unit covers two pixels.
  float scaleFactor() const;
  // The canvas's size in its own units.
  Vector2 logicalSize() const;
  // Screen pixels of the canvas (the whole screen, or its camera's rectangle).
  Rect pixelRect() const;

  // Lays out every canvas now: scalers, fitters, layout groups and positions.
  static void ForceUpdateCanvases();

  Canvas();
  ~Canvas() override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// The canvas's scale: constant, or matching the screen against a reference resolution, blending
// width and height matching logarithmically by matchWidthOrHeight (0 width, 1 height).
class CanvasScaler : public Behaviour {
 public:
  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  Vector2 referenceResolution{1920.0f, 1080.0f};
  float matchWidthOrHeight = 0.0f;
  float scaleFactor = 1.0f;  // for ConstantPixelSize

  float ComputeScale(const Vector2& screenSize) const;
};

}  // namespace engine
