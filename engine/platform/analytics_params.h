#pragma once
// Parameters of an analytics event, as every analytics SDK takes them.
#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace engine {

using AnalyticsValue = std::variant<std::string, int64_t, double, bool>;
using AnalyticsParams = std::map<std::string, AnalyticsValue>;

// The value as text: texts as they are, numbers in decimal, "true"/"false".
std::string AnalyticsValueText(const AnalyticsValue& value);

}  // namespace engine
