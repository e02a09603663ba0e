#pragma once
// Field helpers for records that declare their JSON fields. Light on purpose: records include
// this, not the JSON library.
#include <functional>

namespace golf {

// A record member with behaviour of its own (a property), which the JSON merge fills through its
// accessors.
template <class T>
struct JsonProperty {
  std::function<T()> get;
  std::function<void(const T&)> set;
};

// A member the JSON must carry: the merge fails when it is absent or null.
template <class T>
struct JsonRequired {
  T& value;
};

}  // namespace golf
