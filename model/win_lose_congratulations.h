#pragma once
// The congratulation the results screen shows. The descriptions are the keys of
// LocalizationData::WinLoseTerms. Append-only, numbers fixed.
#include <cstdint>

#include "common/enum_traits.h"

namespace golf {

enum class WinLoseCongratulations : int32_t { Awesome = 0, Fantastic = 1, Nice = 2 };

template <>
struct EnumTraits<WinLoseCongratulations> {
  static constexpr EnumEntry<WinLoseCongratulations> entries[] = {
      {WinLoseCongratulations::Awesome, "Awesome", "Awesome"},
      {WinLoseCongratulations::Fantastic, "Fantastic", "Fantastic"},
      {WinLoseCongratulations::Nice, "Nice", "Nice"},
  };
};

}  // namespace golf
