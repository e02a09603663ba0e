#pragma once
// Recorded draw commands that a render pass executes through the render context.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Material;
class Renderer;

class CommandBuffer {
 public:
  struct DrawRendererCommand {
    Renderer* renderer;
    std::shared_ptr<Material> material;
    int submeshIndex;
    int shaderPass;
  };

  explicit CommandBuffer(std::string name = {}) : name(std::move(name)) {}
  std::string name;

  void DrawRenderer(Renderer* renderer, std::shared_ptr<Material> material, int submeshIndex = 0,
                    int shaderPass = 0);
  void Clear() { commands_.clear(); }
  const std::vector<DrawRendererCommand>& commands() const { return commands_; }

 private:
  std::vector<DrawRendererCommand> commands_;
};

// Reuses command buffers across frames so passes allocate nothing once warm.
class CommandBufferPool {
 public:
  static std::shared_ptr<CommandBuffer> Get(const std::string& name);
  static void Release(std::shared_ptr<CommandBuffer> buffer);
};

}  // namespace engine
