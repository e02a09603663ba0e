#pragma once
// Reads the records of the game configuration from its JSON document. The records declare their
// fields once (JsonFields) and are filled by the merge of common/json_merge.h; every conversion
// failure throws JsonMergeError.
#include <concepts>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/json_merge.h"
#include "model/level_data.h"

namespace golf {

// A configuration record: made empty, then filled from one JSON object.
template <class T>
concept IConfigurable = JsonRecord<T> && std::default_initializable<T>;

// A course setting is its exact enumerator name (another letter case is refused) or its number.
void MergeValue(const nlohmann::json& json, SettingType& value);

template <IConfigurable T>
T SetConfigFromJson(const nlohmann::json& json) {
  if (!json.is_object()) throw JsonMergeError("expected an object, got " + json.dump());
  T record{};
  MergeJson(json, record);
  return record;
}

// Unset when the document has no such member; otherwise it must be an array of objects, read in
// order.
template <IConfigurable T>
std::optional<std::vector<T>> GetConfigurableFromArray(const nlohmann::json& document, const std::string& key) {
  auto it = document.find(key);
  if (it == document.end()) return std::nullopt;
  if (!it->is_array()) throw JsonMergeError(key + " is not an array");
  std::vector<T> list;
  for (const auto& element : *it) list.push_back(SetConfigFromJson<T>(element));
  return list;
}

// Unset when the document has no such member; otherwise it must be an object.
template <IConfigurable T>
std::optional<T> GetConfigurableFromObject(const nlohmann::json& document, const std::string& key) {
  auto it = document.find(key);
  if (it == document.end()) return std::nullopt;
  if (!it->is_object()) throw JsonMergeError(key + " is not an object");
  return SetConfigFromJson<T>(*it);
}

}  // namespace golf
