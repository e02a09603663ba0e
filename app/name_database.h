#pragma once
// Random opponent names from the packed text resource "names" (one name per line). The list is
// read on first use, and again whenever it is empty.
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace golf {

class NameDatabase {
 public:
  static constexpr const char* ResourcePath = "names";

  // A uniformly drawn entry; throws when the resource holds no name.
  static std::string GetRandomName();
  // The names in the resource's order, duplicates removed (first occurrence kept).
  static const std::vector<std::string>& Names();
  // Replaces the list (tests, or a list read elsewhere); the resource is read again once it is
  // emptied.
  static void SetNames(std::vector<std::string> names);
  // The entries of a names text: trimmed, split at line breaks, blank lines and duplicates dropped.
  static std::vector<std::string> ParseNames(std::string_view text);

 private:
  static std::vector<std::string>& nameList();
  static std::mt19937& random();
};

}  // namespace golf
