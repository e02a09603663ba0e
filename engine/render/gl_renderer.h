#pragma once
// The OpenGL 3.3 core backend. A frame of the window's size is drawn straight into the window's
// back buffer; a frame of another size is drawn off-screen and scaled to the window by Present.
// Either way the last frame can be read back for screenshots and tests until the buffers swap.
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

  // The size of the window's drawable, which decides where frames are drawn.
  void SetWindowSize(int width, int height);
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
  // Puts the last frame into the window's default framebuffer (of the given size): scaled there
  // when it was drawn off-screen, nothing to do when it was drawn there.
  void Present(int windowWidth, int windowHeight) const;

 private:
  struct GpuMesh;
  struct GpuTexture;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
