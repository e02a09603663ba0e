#pragma once
// Enumerator helpers over the tables of enum_traits.h.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "common/enum_traits.h"
#include "common/type_name.h"

namespace golf {

class CommonUtils {
 public:
  // The display description of the enumerator, or its name when it has none; a value outside
  // the table shows as its number.
  template <class E>
  static std::string GetCustomDescription(E value) {
    for (const auto& entry : EnumTraits<E>::entries) {
      if (entry.value == value) return std::string(entry.description.empty() ? entry.name : entry.description);
    }
    return std::to_string(static_cast<std::underlying_type_t<E>>(value));
  }

  // The enumerator's identifier ("GreenPark"); a value outside the table shows as its number.
  template <class E>
  static std::string GetName(E value) {
    for (const auto& entry : EnumTraits<E>::entries) {
      if (entry.value == value) return std::string(entry.name);
    }
    return std::to_string(static_cast<std::underlying_type_t<E>>(value));
  }
  // A number as plain decimal text with up to seven significant digits ("12.5", "95.51667").
  static std::string ToDecimalText(float value);
  // The enumerator named by the text, ignoring case; the decimal number of a listed enumerator
  // is accepted as well. Anything else throws std::invalid_argument.
  template <class E>
  static E ParseEnum(std::string_view text) {
    for (const auto& entry : EnumTraits<E>::entries) {
      if (EqualsIgnoreCase(entry.name, text)) return entry.value;
    }
    if (auto number = ParseInteger(text)) {
      for (const auto& entry : EnumTraits<E>::entries) {
        if (static_cast<long long>(entry.value) == *number) return entry.value;
      }
    }
    throw std::invalid_argument("Requested value '" + std::string(text) + "' was not found in " + TypeName<E>());
  }

  static bool EqualsIgnoreCase(std::string_view a, std::string_view b);
  // The text without the white space at its start and end.
  static std::string Trimmed(std::string_view text);

 private:
  static std::optional<long long> ParseInteger(std::string_view text);
};

}  // namespace golf
