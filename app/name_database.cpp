#include "app/name_database.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>
#include <stdexcept>

#include "engine/core/random.h"
#include "engine/core/resources.h"

namespace golf {
namespace {

std::string TrimmedText(const std::string& text) {
  const auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
  auto begin = std::find_if_not(text.begin(), text.end(), isSpace);
  auto end = std::find_if_not(text.rbegin(), text.rend(), isSpace).base();
  return begin < end ? std::string(begin, end) : std::string();
}

}  // namespace

std::vector<std::string> NameDatabase::Parse(const std::string& text) {
  std::vector<std::string> names;
  std::set<std::string> seen;
  std::istringstream lines(TrimmedText(text));
  std::string line;
  while (std::getline(lines, line)) {
    line = TrimmedText(line);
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
  if (names.empty()) throw std::runtime_error("The names resource holds no name");
  return names[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(names.size())))];
}

}  // namespace golf
