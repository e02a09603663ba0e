/*
 * Locale-aware and numeric text helpers, of which EqualsIgnoreCase and then ParseInteger serve
 * ParseEnum as its two ways to match a text.
 */
#include "common/common_utils.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>

namespace golf {

std::string CommonUtils::ToDecimalText(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
  return text;
}

bool CommonUtils::EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // tolower is undefined for negative values, which a plain char above 127 can have.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

std::string CommonUtils::Trimmed(std::string_view text) {
  const auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
  auto begin = std::find_if_not(text.begin(), text.end(), isSpace);
  auto end = std::find_if_not(text.rbegin(), text.rend(), isSpace).base();
  // For blank text the forward search stops at the end and the backward one at the start, so begin
  // is not below end.
  return begin < end ? std::string(begin, end) : std::string();
}

std::optional<long long> CommonUtils::ParseInteger(std::string_view text) {
  long long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check rejects trailing characters, so "12a" is no number.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace golf
