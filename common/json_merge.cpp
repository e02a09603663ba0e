/*
 * Reads JSON leaves into C++ values for the merge templates, which recurse until they reach one of
 * these overloads. Both integer widths go through ReadInteger, which throws rather than truncate.
 * Each overload assigns its target only once the reading has succeeded, so a throw leaves the old
 * value in place.
 */
#include "common/json_merge.h"

#include <cmath>
#include <limits>

namespace golf {

namespace {
template <class Int>
Int ReadInteger(const nlohmann::json& json) {
  if (json.is_number_integer()) {
    if (json.is_number_unsigned()) {
      auto v = json.get<uint64_t>();
      // Compared as unsigned, since a value above the int64_t range would turn negative if it were
      // converted first.
      if (v > static_cast<uint64_t>(std::numeric_limits<Int>::max())) throw JsonMergeError("number out of range: " + json.dump());
      return static_cast<Int>(v);
    }
    auto v = json.get<int64_t>();
    if (v < std::numeric_limits<Int>::min() || v > std::numeric_limits<Int>::max()) {
      throw JsonMergeError("number out of range: " + json.dump());
    }
    return static_cast<Int>(v);
  }
  if (json.is_number_float()) {
    double d = json.get<double>();
    // A float must be whole: 5.0 reads as 5, while 5.5 throws.
    if (d != std::floor(d) || d < static_cast<double>(std::numeric_limits<Int>::min()) ||
        d > static_cast<double>(std::numeric_limits<Int>::max())) {
      throw JsonMergeError("not a whole number: " + json.dump());
    }
    return static_cast<Int>(d);
  }
  if (json.is_string()) {
    const auto& text = json.get_ref<const std::string&>();
    try {
      size_t used = 0;
      long long v = std::stoll(text, &used);
      // stoll stops at the first character it cannot use, so "12abc" is caught by comparing the
      // used length. Its own exceptions are swallowed to end in the same JsonMergeError below.
      if (used == text.size() && v >= std::numeric_limits<Int>::min() && v <= std::numeric_limits<Int>::max()) {
        return static_cast<Int>(v);
      }
    } catch (const std::exception&) {
    }
    throw JsonMergeError("not an integer: " + json.dump());
  }
  throw JsonMergeError("expected a number, got " + json.dump());
}
}  // namespace

void MergeValue(const nlohmann::json& json, int32_t& value) { value = ReadInteger<int32_t>(json); }
void MergeValue(const nlohmann::json& json, int64_t& value) { value = ReadInteger<int64_t>(json); }

void MergeValue(const nlohmann::json& json, bool& value) {
  if (!json.is_boolean()) throw JsonMergeError("expected true or false, got " + json.dump());
  value = json.get<bool>();
}

void MergeValue(const nlohmann::json& json, std::string& value) {
  // Other types are kept as their JSON text, so the number 5 becomes "5".
  value = json.is_string() ? json.get<std::string>() : json.dump();
}

void MergeValue(const nlohmann::json& json, std::map<std::string, int32_t>& value) {
  std::map<std::string, int32_t> read;
  if (json.is_object()) {
    for (const auto& [key, element] : json.items()) {
      int32_t number = 0;
      // Stricter than ReadInteger: 5.0 and "5" count as 0 here.
      if (element.is_number_integer()) {
        try {
          number = ReadInteger<int32_t>(element);
        } catch (const JsonMergeError&) {
          // An integer beyond int32_t, such as 3000000000, also becomes 0 instead of failing the
          // whole merge.
          number = 0;
        }
      }
      read.emplace(key, number);
    }
  }
  value = std::move(read);
}

}  // namespace golf
