#pragma once
// The two ways to play a course. Stored as a 32-bit integer, also in replay records: append new
// modes only, and never renumber one, so stored files keep their meaning.
#include <cstdint>

#include "common/enum_traits.h"

namespace golf {

enum class GameMode : int32_t { Classic = 0, Race = 1 };

template <>
struct EnumTraits<GameMode> {
  static constexpr EnumEntry<GameMode> entries[] = {
      {GameMode::Classic, "Classic"},
      {GameMode::Race, "Race"},
  };
};

}  // namespace golf
