// Route configuration documents as the route host serves them: one is applied whole or not at all.
#include <stdexcept>

#include "fuzz/fuzz_input.h"
#include "online/backend_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  golf::BackendSettings::Reset();
  bool applied = true;
  try {
    golf::BackendSettings::InitAppSync(golf_fuzz::Text(data, size));
  } catch (const std::exception&) {
    applied = false;
  }
  if (applied != golf::BackendSettings::IsReady()) golf_fuzz::Broken("a refused route document changes nothing");
  if (applied && golf::BackendSettings::AppsyncRegion.empty()) golf_fuzz::Broken("an applied route document names a region");
  return 0;
}
