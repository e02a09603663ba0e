#pragma once
// CPU-side RGBA8 textures; the renderer uploads them when their version changes.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Repeat, Clamp };

class Texture2D {
 public:
  Texture2D(int width, int height, Color fill = Color::White());
  static std::shared_ptr<Texture2D> Create(int width, int height, Color fill = Color::White());
  // A texture whose pixels are painted on their first use (drawn, read or changed), starting from
  // `fill`: a picture that is never drawn, as in a headless run, never costs its painting.
  static std::shared_ptr<Texture2D> CreatePainted(int width, int height, Color fill,
                                                  std::function<void(Texture2D&)> paint);
  // Loads a PNG/JPEG; null (with a log line) when the file cannot be read.
  static std::shared_ptr<Texture2D> Load(const std::string& path);
  static std::shared_ptr<Texture2D> WhiteTexture();

  Texture2D(const Texture2D& other);
  Texture2D& operator=(const Texture2D&) = delete;
  // Unique per texture object, for GPU caches.
  uint64_t id() const { return id_; }

  std::string name;
  int width() const { return width_; }
  int height() const { return height_; }
  FilterMode filterMode = FilterMode::Bilinear;
  TextureWrapMode wrapMode = TextureWrapMode::Clamp;

  // Pixel (0,0) is the bottom-left corner.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, const Color& c);
  std::vector<uint8_t>& rawData() {
    EnsurePixels();
    return pixels_;
  }
  const std::vector<uint8_t>& rawData() const {
    EnsurePixels();
    return pixels_;
  }
  void Apply() { ++version_; }
  // False while a painted texture waits for its first use.
  bool painted() const { return !paint_; }
  uint64_t version() const { return version_; }

 private:
  struct Unpainted {};
  Texture2D(Unpainted, int width, int height, Color fill, std::function<void(Texture2D&)> paint);
  void EnsurePixels() const {
    if (paint_) Paint();
  }
  void Paint() const;

  int width_;
  int height_;
  // Pixels of a painted texture exist from its first use; until then they are the fill and the
  // painter.
  mutable std::vector<uint8_t> pixels_;
  mutable std::function<void(Texture2D&)> paint_;
  Color fill_;
  uint64_t version_ = 1;
  uint64_t id_;
};

}  // namespace engine
