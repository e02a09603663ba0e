#pragma once
// Textures drawn in code: soft particles, checkers and gradients for surfaces and skies.
#include <memory>

#include "engine/render/texture.h"

namespace engine::ProceduralTexture {

// White with alpha falling off smoothly from the centre to the edge.
std::shared_ptr<Texture2D> SoftCircle(int size = 64);
std::shared_ptr<Texture2D> Checker(int size, int cells, const Color& a, const Color& b);
// Bottom to top.
std::shared_ptr<Texture2D> VerticalGradient(int height, const Color& bottom, const Color& top);
// Value noise around `base`, for grass and sand that should not look flat.
std::shared_ptr<Texture2D> Noise(int size, const Color& base, float amount, uint32_t seed = 1);

}  // namespace engine::ProceduralTexture
