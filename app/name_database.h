#pragma once
// Opponent names: the packed "names" resource, one name per line, without duplicates.
#include <string>
#include <vector>

namespace golf {

class NameDatabase {
 public:
  // A uniformly random entry; throws std::runtime_error when the resource holds no name.
  static std::string GetRandomName();
  // Read on first use, and again while the list is empty.
  static const std::vector<std::string>& Names();
  // Trimmed, split at line breaks, blank lines dropped, first occurrences kept in order.
  static std::vector<std::string> Parse(const std::string& text);
};

}  // namespace golf
