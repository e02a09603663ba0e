#pragma once
// Rarity class of an ownable item. Stored in the catalogue data: append-only, numbers fixed.
#include <cstdint>

#include "common/enum_traits.h"

namespace golf {

enum class Rarity : int32_t { Standard = 0, Premium = 1, VIP = 2 };

template <>
struct EnumTraits<Rarity> {
  static constexpr EnumEntry<Rarity> entries[] = {
      {Rarity::Standard, "Standard"},
      {Rarity::Premium, "Premium"},
      {Rarity::VIP, "VIP"},
  };
};

}  // namespace golf
