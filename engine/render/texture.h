#pragma once
// CPU-side RGBA8 textures; the renderer uploads them when their version changes.
#include <cstdint>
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
  std::vector<uint8_t>& rawData() { return pixels_; }
  const std::vector<uint8_t>& rawData() const { return pixels_; }
  void Apply() { ++version_; }
  uint64_t version() const { return version_; }

 private:
  int width_;
  int height_;
  std::vector<uint8_t> pixels_;
  uint64_t version_ = 1;
  uint64_t id_;
};

}  // namespace engine
