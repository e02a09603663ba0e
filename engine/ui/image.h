#pragma once
// A sprite (or a flat colour) in a UI rectangle: stretched, nine-sliced or partly filled.
#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
 public:
  std::shared_ptr<Sprite> sprite;
  ImageType type = ImageType::Simple;
  bool preserveAspect = false;
  FillMethod fillMethod = FillMethod::Radial360;
  float fillAmount = 1.0f;
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;
  float pixelsPerUnitMultiplier = 1.0f;

  void SetNativeSize();
  void PopulateMesh(std::vector<ScreenVertex>& out) override;
  std::shared_ptr<Texture2D> mainTexture() const override;
  float preferredWidth() override;
  float preferredHeight() override;

 private:
  void Sliced(std::vector<ScreenVertex>& out, const Rect& r, const Color& c);
  void Filled(std::vector<ScreenVertex>& out, const Rect& r, const Color& c);
};

}  // namespace engine
