/*
 * Turns the packed name list into a vector once and draws random entries from it. The list lives
 * in a function static, so callers share one copy.
 */
#include "app/name_database.h"

#include <set>
#include <sstream>
#include <stdexcept>

#include "common/common_utils.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"

namespace golf {

std::vector<std::string> NameDatabase::Parse(const std::string& text) {
  std::vector<std::string> names;
  std::set<std::string> seen;
  std::istringstream lines(CommonUtils::Trimmed(text));
  std::string line;
  while (std::getline(lines, line)) {
    line = CommonUtils::Trimmed(line);
    // The insert reports false for a name already seen, so "Ann", "", "Bob", "Ann" gives Ann, Bob.
    if (line.empty() || !seen.insert(line).second) continue;
    names.push_back(line);
  }
  return names;
}

const std::vector<std::string>& NameDatabase::Names() {
  static std::vector<std::string> names;
  if (names.empty()) names = Parse(engine::Resources::LoadText("names").value_or(""));
  return names;
}

std::string NameDatabase::GetRandomName() {
  const auto& names = Names();
  // Checked first because an empty list has no valid index to draw.
  if (names.empty()) throw std::runtime_error("The names resource holds no name");
  return names[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(names.size())))];
}

}  // namespace golf
