#pragma once
// The hardware summary sent with the sign-in: five device facts as texts, in a fixed order.
#include <string>
#include <utility>
#include <vector>

namespace golf {

class ISystemInfoService;

class SystemInfoUtils {
 public:
  using Dictionary = std::vector<std::pair<std::string, std::string>>;

  // "deviceModel", "sysMemSize" (MB), "gdName", "gdVersion", "gMemSize" (MB), in this order.
  static Dictionary GetShortSystemInfoDictionary(const ISystemInfoService& systemInfo);
  static Dictionary GetShortSystemInfoDictionary();
  // The dictionary as a compact JSON object, encoded once more as a JSON string literal: the
  // sign-in sends it as it is.
  static std::string GetShortSystemInfoDictionaryJson(const Dictionary& dictionary);
  static std::string GetShortSystemInfoDictionaryJson();
};

}  // namespace golf
