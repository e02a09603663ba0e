#include "app/name_database.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <unordered_set>

#include "engine/core/resources.h"

namespace golf {
namespace {

std::string_view Trim(std::string_view s) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

std::vector<std::string>& NameDatabase::nameList() {
  static std::vector<std::string> list;
  return list;
}

std::mt19937& NameDatabase::random() {
  static std::mt19937 generator(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  return generator;
}

std::vector<std::string> NameDatabase::ParseNames(std::string_view text) {
  std::vector<std::string> names;
  std::unordered_set<std::string> seen;
  text = Trim(text);
  while (!text.empty()) {
    const size_t end = text.find('\n');
    // Windows line ends and stray spaces around a name are not part of it.
    std::string name(Trim(text.substr(0, end)));
    if (!name.empty() && seen.insert(name).second) names.push_back(std::move(name));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return names;
}

const std::vector<std::string>& NameDatabase::Names() {
  auto& list = nameList();
  if (list.empty()) {
    if (auto text = engine::Resources::LoadText(ResourcePath)) list = ParseNames(*text);
  }
  return list;
}

void NameDatabase::SetNames(std::vector<std::string> names) { nameList() = std::move(names); }

std::string NameDatabase::GetRandomName() {
  const auto& names = Names();
  if (names.empty()) throw std::runtime_error("The resource \"names\" holds no name");
  std::uniform_int_distribution<size_t> pick(0, names.size() - 1);
  return names[pick(random())];
}

}  // namespace golf
