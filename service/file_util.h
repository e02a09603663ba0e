#pragma once
// Whole-file reads and owner-only writes for the data folder.
#include <filesystem>
#include <string>
#include <string_view>

namespace golf::service {

// Throws std::runtime_error naming the file when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);
// Writes through a temporary file and a rename, so a crash never leaves half a file; mode 0600.
void WritePrivateFile(const std::filesystem::path& path, std::string_view contents);

}  // namespace golf::service
