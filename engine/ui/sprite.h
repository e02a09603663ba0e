#pragma once
// A picture inside a texture: its pixel rectangle and, for sliced drawing, the borders that keep
// their size (left, bottom, right, top, in texture pixels).
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine {

struct Sprite {
  std::string name;
  std::shared_ptr<Texture2D> texture;
  Rect rect;  // texture pixels, origin bottom-left
  Vector4 border{0};
  float pixelsPerUnit = 100.0f;

  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector4 border = Vector4(0),
                                        std::string name = {});
  Vector2 uvMin() const;
  Vector2 uvMax() const;
};

}  // namespace engine
