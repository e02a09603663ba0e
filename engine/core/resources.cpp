/*
 * Looks up packed resources by scanning a generated table up to its null path.
 */
#include "engine/core/resources.h"

#include <algorithm>

#include "engine/core/resource_table.h"

namespace engine {
namespace {
const detail::PackedResource* Find(std::string_view path) {
  for (const auto* r = detail::kPackedResources; r->path; ++r) {
    if (path == r->path) return r;
  }
  return nullptr;
}
}  // namespace

std::optional<std::string> Resources::LoadText(std::string_view path) {
  const auto* r = Find(path);
  if (!r) return std::nullopt;
  // Built from both ends of the range, so zero bytes inside the resource are kept.
  return std::string(r->begin, r->end);
}

std::string_view Resources::LoadBytes(std::string_view path) {
  const auto* r = Find(path);
  if (!r) return {};
  return {r->begin, static_cast<size_t>(r->end - r->begin)};
}

bool Resources::Exists(std::string_view path) { return Find(path) != nullptr; }

std::vector<std::string> Resources::List(std::string_view prefix) {
  std::vector<std::string> out;
  for (const auto* r = detail::kPackedResources; r->path; ++r) {
    std::string_view p = r->path;
    // substr clamps to the path's length, so a path shorter than the prefix simply compares
    // unequal, and an empty prefix matches every path.
    if (p.substr(0, prefix.size()) == prefix) out.emplace_back(p);
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace engine
