// The game configuration document, as the game reads it at sign-in and as the service reads it
// from its data folder: a malformed one is refused with an error, never half read.
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "fuzz/fuzz_input.h"
#include "model/golf_web_config_data.h"
#include "service/game_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = golf_fuzz::Text(data, size);
  const auto document = nlohmann::json::parse(text, nullptr, false);
  if (!document.is_discarded()) {
    try {
      golf::GolfWebConfigData::LoadFromJObject(document);
    } catch (const std::exception&) {
    }
  }
  try {
    golf::service::GameConfig::Parse(text);
  } catch (const std::runtime_error&) {
  }
  return 0;
}
