#pragma once
// A record member with behaviour of its own (a property), which the JSON merge fills through its
// accessors. Light on purpose: records that declare JSON fields include it, not the JSON library.
#include <functional>

namespace golf {

template <class T>
struct JsonProperty {
  std::function<T()> get;
  std::function<void(const T&)> set;
};

}  // namespace golf
