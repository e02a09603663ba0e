// Settings files: the game's (checked against settings/schema.json) and the service's
// service.json. A bad file is refused with a readable error and leaves no settings behind.
#include <fstream>
#include <stdexcept>

#include "engine/core/settings.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/scratch_folder.h"
#include "service/service_config.h"

namespace {
void Write(const std::filesystem::path& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto& folder = golf_fuzz::ScratchFolder();
  Write(folder / "settings.json", data, size);
  engine::Settings::Clear();
  try {
    engine::Settings::LoadFile((folder / "settings.json").string(), engine::Settings::SchemaFile());
  } catch (const engine::SettingsError&) {
    if (engine::Settings::Has("StorePackageId")) golf_fuzz::Broken("a refused settings file loads nothing");
  }
  Write(folder / "service.json", data, size);
  try {
    golf::service::ServiceConfig::LoadOrCreate(folder);
  } catch (const std::runtime_error&) {
  }
  return 0;
}
