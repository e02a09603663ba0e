#pragma once
// Resources packed into the executable at build time, read by their path under resources/
// ("version/build-number", "names", "replays/...").
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources {
 public:
  // The whole text of a resource, or nothing when no resource has that path.
  static std::optional<std::string> LoadText(std::string_view path);
  // The bytes of a resource without copying; empty view when missing (check Exists for that).
  static std::string_view LoadBytes(std::string_view path);
  static bool Exists(std::string_view path);
  // Every packed path that starts with the prefix, in sorted order.
  static std::vector<std::string> List(std::string_view prefix = {});
};

}  // namespace engine
