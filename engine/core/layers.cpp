/*
 * Keeps one process-wide table of 32 layer names behind a mutex, so lookups and registrations may
 * come from different threads. In a mask, bit n stands for layer n.
 */
#include "engine/core/layers.h"

#include <array>
#include <mutex>

namespace engine {
namespace {
struct Registry {
  std::mutex mutex;
  std::array<std::string, 32> names{};
  Registry() {
    names[Layers::Default] = "Default";
    names[1] = "TransparentFX";
    names[Layers::IgnoreRaycast] = "Ignore Raycast";
    names[4] = "Water";
    names[Layers::UI] = "UI";
    names[Layers::Ball] = "Ball";
  }
};
Registry& Reg() {
  static Registry r;
  return r;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  auto& r = Reg();
  std::lock_guard lock(r.mutex);
  for (int i = 0; i < 32; ++i) {
    // Unnamed slots are skipped, so an empty name gives -1 instead of the first free layer.
    if (!r.names[i].empty() && r.names[i] == name) return i;
  }
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= 32) return {};
  auto& r = Reg();
  std::lock_guard lock(r.mutex);
  return r.names[layer];
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t v = 0;
  for (auto n : names) {
    int l = NameToLayer(n);
    // Unknown names add no bit: {"UI", "Ball", "typo"} gives 32 | 256 = 288.
    if (l >= 0) v |= 1u << l;
  }
  return LayerMask(v);
}

bool LayerMask::Register(int layer, std::string_view name) {
  if (layer < 0 || layer >= 32 || name.empty()) return false;
  auto& r = Reg();
  std::lock_guard lock(r.mutex);
  for (int i = 0; i < 32; ++i) {
    // The layer's own slot is exempt, so registering the same name again succeeds.
    if (i != layer && r.names[i] == name) return false;
  }
  r.names[layer] = std::string(name);
  return true;
}

}  // namespace engine
