#pragma once
// A designer-filled list asset: one ordered list of entries. A new asset starts with one
// default entry, as the designers' tool creates it.
#include <string>
#include <vector>

namespace golf {

template <class T>
struct CatalogueList {
  std::vector<T> List = std::vector<T>(1);

  // The first entry with that Name; null when the list has none.
  const T* FindByName(const std::string& name) const {
    for (const T& entry : List) {
      if (entry.Name == name) return &entry;
    }
    return nullptr;
  }
};

}  // namespace golf
