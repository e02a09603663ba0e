// Hole files: text that is not a hole is refused with HoleFileError.
#include "content/holes/hole_file.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    golf::HoleFile::Parse(golf_fuzz::Text(data, size), "fuzz input");
  } catch (const golf::HoleFileError&) {
  }
  return 0;
}
