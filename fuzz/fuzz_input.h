#pragma once
// What every fuzz target shares: the input as text, and a broken promise reported as a crash so
// libFuzzer keeps the input that showed it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace golf_fuzz {

inline std::string Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

// Seeds cannot know what a fuzz process draws at random (identity ids, access keys); they name it
// by a mark that this replaces.
inline void ReplaceMarks(std::string& text, const std::string& mark, const std::string& value) {
  for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size())) {
    text.replace(at, mark.size(), value);
  }
}

[[noreturn]] inline void Broken(const char* promise) {
  std::fprintf(stderr, "broken promise: %s\n", promise);
  std::abort();
}

}  // namespace golf_fuzz
