/*
 * Shortens an identity id for the log and marks the cut with an ellipsis.
 */
#include "service/shortened_id.h"

namespace golf::service {

std::string ShortenedId(std::string_view id) {
  constexpr std::size_t kKept = 6;
  const auto colon = id.find(':');
  const std::size_t start = colon == std::string_view::npos ? 0 : colon + 1;
  // A remainder of six characters or fewer is dropped whole, since keeping it would show the full
  // id.
  if (id.size() - start <= kKept) return std::string(id.substr(0, start)) + "…";
  return std::string(id.substr(0, start + kKept)) + "…";
}

}  // namespace golf::service
