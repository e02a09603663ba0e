#pragma once
// Sections of the ball bag. The descriptions are the keys of the section terms
// (LocalizationData::BallSectionTerms). Stored in the catalogue data: append-only, numbers fixed.
#include <cstdint>

#include "common/enum_traits.h"

namespace golf {

enum class BallSection : int32_t { Balls = 0, Trails = 1, HoleEffects = 2 };

template <>
struct EnumTraits<BallSection> {
  static constexpr EnumEntry<BallSection> entries[] = {
      {BallSection::Balls, "Balls", "Balls"},
      {BallSection::Trails, "Trails", "Trails"},
      {BallSection::HoleEffects, "HoleEffects", "Hole Effects"},
  };
};

}  // namespace golf
