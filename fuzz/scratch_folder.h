#pragma once
// A private folder for a fuzz target's files, made once per process and left for the system's
// temporary-file cleaning (a crash would leave it anyway).
#include <cstdlib>
#include <filesystem>
#include <string>

namespace golf_fuzz {

inline const std::filesystem::path& ScratchFolder() {
  static const std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "golf-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return std::filesystem::path(pattern);
  }();
  return folder;
}

}  // namespace golf_fuzz
