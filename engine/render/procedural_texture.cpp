/*
 * Fills textures pixel by pixel from formulas, with no image files. Each function creates a
 * texture, names it, writes all its pixels and then calls Apply once. The results depend on the
 * arguments alone, so the same noise seed gives the same pattern.
 */
#include "engine/render/procedural_texture.h"

#include <vector>

namespace engine::ProceduralTexture {

std::shared_ptr<Texture2D> SoftCircle(int size) {
  auto t = Texture2D::Create(size, size, Color::Clear());
  t->name = "SoftCircle";
  float half = static_cast<float>(size) * 0.5f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Distance from the centre to the pixel's middle, in half-widths: about 0.02 beside the
      // centre of a 64-pixel texture and 1.39 in its corners.
      float d = Magnitude(Vector2(static_cast<float>(x) + 0.5f - half, static_cast<float>(y) + 0.5f - half)) / half;
      float a = Mathf::SmoothStep(1.0f, 0.0f, d);
      // Squaring pulls the fade inwards, turning 0.5 into 0.25. Colour stays white throughout, so
      // only alpha shapes the disc.
      t->SetPixel(x, y, Color(1, 1, 1, a * a));
    }
  }
  t->Apply();
  return t;
}

std::shared_ptr<Texture2D> Checker(int size, int cells, const Color& a, const Color& b) {
  auto t = Texture2D::Create(size, size);
  t->name = "Checker";
  t->wrapMode = TextureWrapMode::Repeat;
  // Whole pixels, at least 1 to keep the divisions below valid. Size 10 with 3 cells gives 3-pixel
  // cells and a 1-pixel strip left over.
  int cell = std::max(1, size / std::max(1, cells));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) t->SetPixel(x, y, ((x / cell + y / cell) % 2 == 0) ? a : b);
  }
  t->Apply();
  return t;
}

std::shared_ptr<Texture2D> VerticalGradient(int height, const Color& bottom, const Color& top) {
  auto t = Texture2D::Create(4, height);
  t->name = "Gradient";
  for (int y = 0; y < height; ++y) {
    // Dividing by height - 1 lets the last row reach top exactly; a height of 1 yields bottom
    // alone.
    Color c = Color::Lerp(bottom, top, static_cast<float>(y) / static_cast<float>(std::max(1, height - 1)));
    for (int x = 0; x < 4; ++x) t->SetPixel(x, y, c);
  }
  t->Apply();
  return t;
}

std::shared_ptr<Texture2D> Noise(int size, const Color& base, float amount, uint32_t seed) {
  auto t = Texture2D::Create(size, size);
  t->name = "Noise";
  t->wrapMode = TextureWrapMode::Repeat;
  const int grid = 8;
  std::vector<float> lattice(grid * grid);
  // The xorshift steps below would stay at zero forever from a zero state.
  uint32_t s = seed ? seed : 1;
  for (auto& v : lattice) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    v = static_cast<float>(s & 0xFFFF) / 65535.0f * 2.0f - 1.0f;
  }
  // Wraps indices around the grid so the texture tiles: at size 64, x = 60 falls at 7.5 and blends
  // column 7 with column 0.
  auto at = [&](int x, int y) { return lattice[static_cast<size_t>(((y % grid + grid) % grid) * grid + (x % grid + grid) % grid)]; };
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      float fx = static_cast<float>(x) / static_cast<float>(size) * grid, fy = static_cast<float>(y) / static_cast<float>(size) * grid;
      int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
      float tx = Mathf::SmoothStep(0, 1, fx - static_cast<float>(ix)), ty = Mathf::SmoothStep(0, 1, fy - static_cast<float>(iy));
      float v = Mathf::Lerp(Mathf::Lerp(at(ix, iy), at(ix + 1, iy), tx), Mathf::Lerp(at(ix, iy + 1), at(ix + 1, iy + 1), tx), ty);
      // An amount of 0.2 scales brightness between 0.8 and 1.2; alpha keeps its base value.
      float k = 1.0f + v * amount;
      t->SetPixel(x, y, Color(base.r * k, base.g * k, base.b * k, base.a));
    }
  }
  t->Apply();
  return t;
}

}  // namespace engine::ProceduralTexture
