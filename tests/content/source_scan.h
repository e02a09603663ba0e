#pragma once
// The game's own source files (not the engine's, not the tests'), read as text, so a test can
// find every sound or term the code names and check that the content has it.
#include <string>
#include <vector>

namespace golf::testing {

struct SourceFile {
  std::string path;  // relative to the project root
  std::string text;
};

std::vector<SourceFile> GameSources();

// The string literals in `code`, unescaped only as far as \" and \\.
std::vector<std::string> StringLiterals(const std::string& code);

}  // namespace golf::testing
