/*
 * Gathers the device facts as pairs of name and text, then encodes them for the sign-in. The
 * overloads without arguments chain both steps on the shared SystemInfoService, which has to be
 * initialized first or deviceModel is empty.
 */
#include "app/system_info_utils.h"

#include <nlohmann/json.hpp>

#include "app/system_info_service.h"
#include "engine/core/application.h"

namespace golf {

SystemInfoUtils::Dictionary SystemInfoUtils::GetShortSystemInfoDictionary(const ISystemInfoService& systemInfo) {
  return {{"deviceModel", systemInfo.DeviceProductID()},
          {"sysMemSize", std::to_string(engine::Application::systemMemorySize())},
          {"gdName", engine::Application::graphicsDeviceName()},
          {"gdVersion", engine::Application::graphicsDeviceVersion()},
          {"gMemSize", std::to_string(engine::Application::graphicsMemorySize())}};
}

SystemInfoUtils::Dictionary SystemInfoUtils::GetShortSystemInfoDictionary() {
  return GetShortSystemInfoDictionary(SystemInfoService::Instance());
}

std::string SystemInfoUtils::GetShortSystemInfoDictionaryJson(const Dictionary& dictionary) {
  // Members in the dictionary's order; ordered_json keeps it.
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  // A repeated name would overwrite the earlier value and keep its first position.
  for (const auto& [key, value] : dictionary) object[key] = value;
  // A device name that is not valid UTF-8 must not fail the sign-in.
  constexpr auto replaceInvalid = nlohmann::json::error_handler_t::replace;
  // The inner dump gives {"gdName":"X"}; wrapping that text in a json value and dumping again
  // gives "{\"gdName\":\"X\"}", quotes included. Invalid bytes become the Unicode replacement
  // character, where the default handler would throw.
  return nlohmann::json(object.dump(-1, ' ', false, replaceInvalid)).dump(-1, ' ', false, replaceInvalid);
}

std::string SystemInfoUtils::GetShortSystemInfoDictionaryJson() {
  return GetShortSystemInfoDictionaryJson(GetShortSystemInfoDictionary());
}

}  // namespace golf
