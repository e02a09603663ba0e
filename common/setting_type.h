#pragma once
// The course settings. The enumerator names are also the scene names, the course names the game
// service knows and the keys of the game configuration, so they must not be renamed; the numbers
// are stored, so settings are only ever appended.
#include <cstdint>

#include "common/enum_traits.h"

namespace golf {

enum class SettingType : int32_t { GreenPark = 0, DeathValley = 1, Winterland = 2, ComingSoon = 1000000 };

template <>
struct EnumTraits<SettingType> {
  static constexpr EnumEntry<SettingType> entries[] = {
      {SettingType::GreenPark, "GreenPark", "Green Park"},
      {SettingType::DeathValley, "DeathValley", "Death Valley"},
      {SettingType::Winterland, "Winterland", "Winterland"},
      {SettingType::ComingSoon, "ComingSoon", "Coming soon"},
  };
};

}  // namespace golf
