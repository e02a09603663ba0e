#pragma once
// Readable type names for messages ("GameController", not a mangled symbol).
#include <string>
#include <typeinfo>

namespace golf {

// The unqualified name of the type, without namespaces or template arguments' namespaces.
std::string TypeName(const std::type_info& type);

template <class T>
std::string TypeName() {
  return TypeName(typeid(T));
}

}  // namespace golf
