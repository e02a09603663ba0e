/*
 * Loads the game's source files as text and picks the string literals out of C++ code with a small
 * scanner. The two functions are independent: one gathers files, the other takes any piece of
 * code, be it a file or a single statement. Comments and character literals are stepped over so
 * that quotes inside them do not count.
 */
#include "tests/content/source_scan.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace golf::testing {

namespace fs = std::filesystem;

std::vector<SourceFile> GameSources() {
  // The folders that hold game code; the engine plays and translates nothing of its own.
  const char* folders[] = {"common", "model", "match", "online", "economy", "app", "content", "tools"};
  std::vector<SourceFile> files;
  const fs::path root = GOLF_SOURCE_DIR;
  for (const char* folder : folders) {
    if (!fs::is_directory(root / folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const auto ext = entry.path().extension();
      if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream text;
      text << in.rdbuf();
      files.push_back({fs::relative(entry.path(), root).string(), text.str()});
    }
  }
  // Directory iteration promises no order; sorting by path gives the same list on each run.
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
  return files;
}

std::vector<std::string> StringLiterals(const std::string& code) {
  std::vector<std::string> literals;
  for (size_t i = 0; i < code.size(); ++i) {
    if (code.compare(i, 2, "//") == 0) {
      i = std::min(code.find('\n', i), code.size());
    } else if (code.compare(i, 2, "/*") == 0) {
      // Stops on the closing slash, which the loop then steps past. An unclosed comment ends the
      // scan.
      i = std::min(code.find("*/", i + 2), code.size()) + 1;
    } else if (code[i] == '\'') {
      // A character literal such as '"' never opens a string.
      size_t end = code.find('\'', i + (i + 1 < code.size() && code[i + 1] == '\\' ? 3 : 2));
      // A quote with no partner within four characters, as in 10'000, is passed over as an
      // ordinary character.
      if (end != std::string::npos && end - i <= 4) i = end;
    } else if (code[i] == '"' && i > 0 && code[i - 1] == 'R') {
      size_t open = code.find('(', i);
      // The delimiter belongs to the end mark: `R"x(a"b)x"` ends at `)x"` and gives `a"b`.
      std::string close = ")" + code.substr(i + 1, open - i - 1) + "\"";
      size_t end = code.find(close, open);
      if (end == std::string::npos) break;
      literals.push_back(code.substr(open + 1, end - open - 1));
      i = end + close.size() - 1;
    } else if (code[i] == '"') {
      std::string literal;
      size_t j = i + 1;
      for (; j < code.size() && code[j] != '"'; ++j) {
        // The backslash is dropped and the next character kept, so an escaped quote does not end
        // the literal and `\n` becomes the letter n.
        if (code[j] == '\\' && j + 1 < code.size()) ++j;
        literal += code[j];
      }
      literals.push_back(std::move(literal));
      i = j;
    }
  }
  return literals;
}

}  // namespace golf::testing
