#pragma once
// The hole file (content/holes/<setting>/<name>.json, described in content/README.md). Files of
// every version from OldestVersion on are read; older ones are upgraded as they are read.
#include <stdexcept>
#include <string>
#include <string_view>

#include "content/holes/hole_definition.h"

namespace golf {

class HoleFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class HoleFile {
 public:
  static constexpr int OldestVersion = 1;
  static constexpr int CurrentVersion = 2;

  // `source` names the file in error messages. Throws HoleFileError for text that is not a hole
  // of a known version, and for values of the wrong kind.
  static HoleDefinition Parse(std::string_view text, const std::string& source);
};

}  // namespace golf
