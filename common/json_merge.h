#pragma once
// Fills existing objects from JSON answers, with one policy for the whole client:
// - members the JSON does not mention, and members whose JSON value is null, keep their values;
// - a JSON array replaces a list's contents (the list is emptied first, never appended to);
// - a JSON object replaces a dictionary's contents;
// - text → int32 dictionaries read every member that has no integer value as 0, and any
//   non-object value as an empty dictionary.
// A record declares its JSON fields once, next to the fields:
//   template <class F> void JsonFields(F&& field) { field("Coins", Coins); field("Gems", Gems); }
// Unknown members of the JSON are ignored. Wrong types throw JsonMergeError. A member the JSON
// must carry is declared field("AdsID", JsonRequired{Id}); its absence (or null) throws too.
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/json_property.h"

namespace golf {

class JsonMergeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace json_merge_detail {
struct ProbeField {
  template <class M>
  void operator()(const char*, M&&) const {}
};
}  // namespace json_merge_detail

template <class T>
concept JsonRecord = requires(T& record, json_merge_detail::ProbeField probe) { record.JsonFields(probe); };

void MergeValue(const nlohmann::json& json, int32_t& value);
void MergeValue(const nlohmann::json& json, int64_t& value);
void MergeValue(const nlohmann::json& json, bool& value);
void MergeValue(const nlohmann::json& json, std::string& value);
void MergeValue(const nlohmann::json& json, std::map<std::string, int32_t>& value);
template <class T>
void MergeValue(const nlohmann::json& json, std::optional<T>& value);
template <class T>
void MergeValue(const nlohmann::json& json, std::vector<T>& value);
template <class V>
void MergeValue(const nlohmann::json& json, std::map<std::string, V>& value);
template <class T>
void MergeValue(const nlohmann::json& json, T*& value);
template <class T>
void MergeValue(const nlohmann::json& json, JsonProperty<T>& value);
template <class T>
void MergeValue(const nlohmann::json& json, JsonRequired<T>& value);
template <JsonRecord T>
void MergeValue(const nlohmann::json& json, T& value);

template <class T>
void MergeValue(const nlohmann::json& json, std::optional<T>& value) {
  if (!value) value.emplace();
  MergeValue(json, *value);
}

template <class T>
void MergeValue(const nlohmann::json& json, std::vector<T>& value) {
  if (!json.is_array()) throw JsonMergeError("expected an array, got " + json.dump());
  value.clear();
  for (const auto& element : json) {
    T item{};
    if (!element.is_null()) MergeValue(element, item);
    value.push_back(std::move(item));
  }
}

template <class V>
void MergeValue(const nlohmann::json& json, std::map<std::string, V>& value) {
  if (!json.is_object()) throw JsonMergeError("expected an object, got " + json.dump());
  value.clear();
  for (const auto& [key, element] : json.items()) {
    V item{};
    if (!element.is_null()) MergeValue(element, item);
    value.emplace(key, std::move(item));
  }
}

// A pointer member stands for the object it points to: the answer fills that object.
template <class T>
void MergeValue(const nlohmann::json& json, T*& value) {
  if (!value) throw JsonMergeError("no object to fill");
  MergeValue(json, *value);
}

template <class T>
void MergeValue(const nlohmann::json& json, JsonProperty<T>& value) {
  T current = value.get();
  MergeValue(json, current);
  value.set(current);
}

template <class T>
void MergeValue(const nlohmann::json& json, JsonRequired<T>& value) {
  MergeValue(json, value.value);
}

namespace json_merge_detail {
template <class T>
inline constexpr bool IsRequired = false;
template <class T>
inline constexpr bool IsRequired<JsonRequired<T>> = true;
}  // namespace json_merge_detail

template <JsonRecord T>
void MergeValue(const nlohmann::json& json, T& value) {
  if (!json.is_object()) throw JsonMergeError("expected an object, got " + json.dump());
  value.JsonFields([&json](const char* name, auto&& member) {
    auto it = json.find(name);
    if (it == json.end() || it->is_null()) {
      if constexpr (json_merge_detail::IsRequired<std::remove_cvref_t<decltype(member)>>) {
        throw JsonMergeError(std::string(name) + " is missing");
      }
      return;
    }
    MergeValue(*it, member);
  });
}

// Merges a JSON text or document into an existing object.
template <class T>
void MergeJson(const nlohmann::json& json, T& target) {
  MergeValue(json, target);
}

}  // namespace golf
