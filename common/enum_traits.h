#pragma once
// Names and display descriptions of enumerators, declared once next to each enum:
//
//   template <> struct EnumTraits<GameMode> {
//     static constexpr EnumEntry<GameMode> entries[] = {{GameMode::Classic, "Classic"}, ...};
//   };
//
// CommonUtils reads these tables; an enumerator without a description shows its name.
#include <string_view>

namespace golf {

template <class E>
struct EnumEntry {
  E value;
  std::string_view name;
  std::string_view description = {};
};

template <class E>
struct EnumTraits;

}  // namespace golf
