#pragma once
// The OpenGL 3.3 core backend. It draws into an off-screen framebuffer of the screen's size, so
// frames can be read back for screenshots and tests, and then copies it to the window.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/render_backend.h"

namespace engine {

class Light;

// An RGBA8 picture, rows top to bottom.
struct PixelBuffer {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
  // (0, 0) is the top-left pixel.
  Color GetPixel(int x, int y) const;
  bool WritePng(const std::string& path) const;
};

class GlRenderer : public RenderBackend {
 public:
  // Needs a current OpenGL 3.3 core context.
  GlRenderer();
  ~GlRenderer() override;

  void BeginFrame(int width, int height) override;
  void BeginCamera(const Camera& camera) override;
  void RenderShadows(const Camera& camera, const DrawCall* casters, size_t count) override;
  void Draw(const Camera& camera, const DrawCall& call) override;
  void EndCamera(const Camera& camera) override;
  void DrawScreenTriangles(const Texture2D* texture, const ScreenVertex* vertices, size_t count,
                           const Rect& clip) override;
  void EndFrame() override;

  // The last finished frame.
  PixelBuffer ReadPixels() const;
  // What the window's back buffer holds now: the frame plus overlays drawn after Present.
  PixelBuffer ReadWindowPixels(int windowWidth, int windowHeight) const;
  // Waits until the GPU has finished every command so far (for timing).
  void Finish() const;
  // Copies the last frame to the window's default framebuffer (of the given size).
  void Present(int windowWidth, int windowHeight) const;

 private:
  struct GpuMesh;
  struct GpuTexture;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
