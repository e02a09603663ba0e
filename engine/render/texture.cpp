/*
 * Stores pixels as four bytes each in CPU memory, either filled at once or painted on first use. A
 * deferred texture holds just its fill colour and painter until an accessor calls EnsurePixels(),
 * which runs Paint() once. Writing pixels does not change the version, so callers must call
 * Apply() after a batch of changes to have them noticed.
 */
#include "engine/render/texture.h"

#include <stb/stb_image.h>

#include <algorithm>

#include "engine/core/log.h"

namespace engine {
namespace {
// Adding 0.5 rounds to nearest instead of truncating: 0.5 becomes 128. Clamping first keeps the
// cast within a byte.
uint8_t ToByte(float v) { return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); }
uint64_t NextTextureId() {
  static uint64_t next = 1;
  return next++;
}

std::vector<uint8_t> Filled(int width, int height, Color fill) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  const uint8_t rgba[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
  for (size_t i = 0; i < pixels.size(); i += 4) std::copy(rgba, rgba + 4, pixels.begin() + static_cast<std::ptrdiff_t>(i));
  return pixels;
}
}  // namespace

// Filled() reads the clamped members, so width_ and height_ must stay declared before pixels_ in
// the class.
Texture2D::Texture2D(int width, int height, Color fill)
    : width_(std::max(1, width)), height_(std::max(1, height)), pixels_(Filled(width_, height_, fill)),
      fill_(fill), id_(NextTextureId()) {}

Texture2D::Texture2D(Unpainted, int width, int height, Color fill, std::function<void(Texture2D&)> paint)
    : width_(std::max(1, width)), height_(std::max(1, height)), paint_(std::move(paint)), fill_(fill),
      id_(NextTextureId()) {}

// rawData() paints a waiting source first, so the copy needs no painter. It takes a new id, which
// keeps GPU caches from mixing up the two, and its version restarts at 1.
Texture2D::Texture2D(const Texture2D& o)
    : name(o.name), filterMode(o.filterMode), wrapMode(o.wrapMode), width_(o.width_), height_(o.height_),
      pixels_(o.rawData()), fill_(o.fill_), id_(NextTextureId()) {}

std::shared_ptr<Texture2D> Texture2D::Create(int width, int height, Color fill) {
  return std::make_shared<Texture2D>(width, height, fill);
}

std::shared_ptr<Texture2D> Texture2D::CreatePainted(int width, int height, Color fill,
                                                    std::function<void(Texture2D&)> paint) {
  // The constructor is private, so make_shared cannot reach it.
  return std::shared_ptr<Texture2D>(new Texture2D(Unpainted{}, width, height, fill, std::move(paint)));
}

// Const because reading can trigger it; the pixels and painter are mutable for this reason.
void Texture2D::Paint() const {
  pixels_ = Filled(width_, height_, fill_);
  // Cleared first: the painter sets pixels through the ordinary calls.
  auto paint = std::move(paint_);
  // A moved-from function has an unspecified state, so it is emptied explicitly; otherwise
  // SetPixel inside the painter could enter Paint() again.
  paint_ = nullptr;
  paint(const_cast<Texture2D&>(*this));
}

std::shared_ptr<Texture2D> Texture2D::Load(const std::string& path) {
  int w = 0, h = 0, n = 0;
  // Image files are decoded top row first, while row 0 here is the bottom.
  stbi_set_flip_vertically_on_load(1);
  // Asking for 4 channels makes the buffer w * h * 4 bytes whatever the file holds, as the copy
  // below needs.
  uint8_t* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!data) {
    Debug::LogWarning("Cannot load texture " + path);
    return nullptr;
  }
  auto tex = std::make_shared<Texture2D>(w, h);
  std::copy(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4, tex->pixels_.begin());
  stbi_image_free(data);
  tex->name = path;
  return tex;
}

std::shared_ptr<Texture2D> Texture2D::WhiteTexture() {
  // Built once and shared by every caller, so a change to it shows everywhere.
  static std::shared_ptr<Texture2D> white = [] {
    auto t = Create(4, 4);
    t->name = "white";
    return t;
  }();
  return white;
}

Color Texture2D::GetPixel(int x, int y) const {
  EnsurePixels();
  x = Mathf::Clamp(x, 0, width_ - 1);
  y = Mathf::Clamp(y, 0, height_ - 1);
  // In a texture 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
  size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
  return {pixels_[i] / 255.0f, pixels_[i + 1] / 255.0f, pixels_[i + 2] / 255.0f, pixels_[i + 3] / 255.0f};
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
  // Writes outside are dropped, while GetPixel clamps to the edge. Testing first also avoids
  // painting a waiting texture for nothing.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  EnsurePixels();
  size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
  pixels_[i] = ToByte(c.r);
  pixels_[i + 1] = ToByte(c.g);
  pixels_[i + 2] = ToByte(c.b);
  pixels_[i + 3] = ToByte(c.a);
}

}  // namespace engine
