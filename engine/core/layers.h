#pragma once
// Named layers (0..31) and masks built from them. "Default" = 0, "UI" = 5 and "Ball" = 8 are
// always registered; content may register more.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
  uint32_t value = 0;
  constexpr LayerMask() = default;
  constexpr explicit LayerMask(uint32_t v) : value(v) {}
  static constexpr LayerMask Everything() { return LayerMask(0xFFFFFFFFu); }
  constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value & (1u << layer)) != 0; }

  // -1 for an unknown name.
  static int NameToLayer(std::string_view name);
  // Empty for an unnamed layer.
  static std::string LayerToName(int layer);
  static LayerMask GetMask(std::initializer_list<std::string_view> names);
  // Gives a layer a name; false when the index is out of range or the name is used elsewhere.
  static bool Register(int layer, std::string_view name);
  friend constexpr bool operator==(LayerMask a, LayerMask b) { return a.value == b.value; }
};

namespace Layers {
inline constexpr int Default = 0;
inline constexpr int IgnoreRaycast = 2;
inline constexpr int UI = 5;
inline constexpr int Ball = 8;
}  // namespace Layers

}  // namespace engine
