/*
 * Holds the program's settings as typed values in one process-wide map. Loading reads a schema
 * that gives each key a type, checks the settings file against it, and gathers the problems it
 * finds into one SettingsError. The map is replaced only when there are none. The getters then
 * read it by key and throw when a key is missing or holds another type, while Set and Clear change
 * the map directly, without the schema.
 */
#include "engine/core/settings.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>
#include <variant>

namespace engine {
namespace {

using Value = std::variant<std::string, int64_t, bool>;
namespace fs = std::filesystem;

// A function-local static is built on first use, so settings can be reached during static
// initialization too.
std::map<std::string, Value>& Values() {
  static std::map<std::string, Value> values;
  return values;
}

const char* TypeName(const Value& v) {
  if (std::holds_alternative<std::string>(v)) return "string";
  if (std::holds_alternative<int64_t>(v)) return "int";
  return "bool";
}

std::string WithArticle(std::string_view word) {
  // Picks the article by the first letter for error texts: "int" becomes "an int", "string"
  // becomes "a string".
  bool vowel = !word.empty() && std::string_view("aeiou").find(word.front()) != std::string_view::npos;
  return (vowel ? "an " : "a ") + std::string(word);
}

const char* JsonTypeName(const nlohmann::json& j) {
  if (j.is_string()) return "string";
  if (j.is_boolean()) return "bool";
  // This test also accepts unsigned integers, so only floating-point numbers reach the next one.
  if (j.is_number_integer()) return "int";
  if (j.is_number()) return "number with a fraction";
  return j.type_name();
}

// Nothing is coerced: the text "5" is refused for an int key, and so is 5.0, which JSON parsing
// yields as a floating-point number. An empty result tells LoadFile to report a type mismatch.
std::optional<Value> Convert(const nlohmann::json& j, const std::string& type) {
  if (type == "string" && j.is_string()) return j.get<std::string>();
  if (type == "bool" && j.is_boolean()) return j.get<bool>();
  if (type == "int" && j.is_number_integer()) {
    // The parser stores non-negative integers as unsigned, so 9223372036854775808, one above
    // INT64_MAX, would otherwise turn negative in the conversion.
    if (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
    return j.get<int64_t>();
  }
  return std::nullopt;
}

// Failures are added to problems instead of thrown, so the caller can go on and report more of
// them at once.
std::optional<nlohmann::json> ReadJson(const std::string& path, const char* what, std::vector<std::string>& problems) {
  std::ifstream in(path);
  if (!in) {
    problems.push_back(std::string("cannot read the ") + what + " " + path);
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  try {
    return nlohmann::json::parse(text.str());
  } catch (const nlohmann::json::parse_error& e) {
    problems.push_back(std::string("the ") + what + " " + path + " is not valid JSON: " + e.what());
    return std::nullopt;
  }
}

// Key → declared type, from {"keys": {"Name": {"type": ..., "description": ...}}}.
std::map<std::string, std::string> ReadSchema(const std::string& path, std::vector<std::string>& problems) {
  std::map<std::string, std::string> types;
  auto doc = ReadJson(path, "settings schema", problems);
  // ReadJson has already recorded the reason. With no types returned, the keys of the settings
  // file are then reported as unknown as well.
  if (!doc) return types;
  if (!doc->is_object() || !doc->contains("keys") || !(*doc)["keys"].is_object()) {
    problems.push_back("the settings schema " + path + " has no \"keys\" object");
    return types;
  }
  for (auto& [key, entry] : (*doc)["keys"].items()) {
    // An entry that is not an object, or whose type is not a string, falls through to the empty
    // type and is reported below.
    std::string type = entry.is_object() && entry.contains("type") && entry["type"].is_string()
                           ? entry["type"].get<std::string>()
                           : "";
    if (type != "string" && type != "int" && type != "bool") {
      problems.push_back("the schema gives key \"" + key + "\" no type string, int or bool");
      continue;
    }
    // The type is still recorded after this problem, so the key's value gets checked too and is
    // not also called unknown. The load fails all the same.
    if (!entry.contains("description") || !entry["description"].is_string()) {
      problems.push_back("the schema gives key \"" + key + "\" no description");
    }
    types[key] = type;
  }
  return types;
}

std::string FileNameFor(std::string_view environment) {
  std::string name(environment);
  // std::tolower is undefined for negative values other than EOF, and a plain char may be
  // negative, hence the cast to unsigned char first.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name + ".json";
}

std::string ExecutableFolder() {
  std::error_code ec;
  // The link names the running binary itself, so the result does not depend on the working
  // directory. On an error the empty string sends SettingsFolder to its fallback.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.parent_path().string();
}

// An installed game carries its settings next to its binaries (bin/../settings); a build in the
// source tree reads them from the sources.
std::string SettingsFolder() {
  std::error_code ec;
  std::string exeFolder = ExecutableFolder();
  if (!exeFolder.empty()) {
    fs::path installed = fs::path(exeFolder) / ".." / "settings";
    // The presence of schema.json decides, so a neighbouring settings folder without it is passed
    // over.
    if (fs::exists(installed / "schema.json", ec)) return fs::weakly_canonical(installed, ec).string();
  }
  return GOLF_SETTINGS_DIR;
}

const Value& Find(const std::string& key) {
  auto it = Values().find(key);
  if (it == Values().end()) throw SettingsError("Setting \"" + key + "\" is not set");
  return it->second;
}

template <class T>
const T& Typed(const std::string& key, const char* wanted) {
  const Value& v = Find(key);
  // get_if gives null when the variant holds another type, which leads to the error below. The
  // returned reference points into the map, so it must not be kept across a Set, Clear or load;
  // the public getters return copies.
  if (const T* t = std::get_if<T>(&v)) return *t;
  throw SettingsError("Setting \"" + key + "\" is " + WithArticle(TypeName(v)) + ", not " + WithArticle(wanted));
}

}  // namespace

// Keys that the schema declares but the file lacks are not reported here; they stay unset, and a
// getter without a fallback throws when asked for one.
void Settings::LoadFile(const std::string& path, const std::string& schemaPath) {
  std::vector<std::string> problems;
  auto types = ReadSchema(schemaPath, problems);
  std::map<std::string, Value> loaded;
  if (auto doc = ReadJson(path, "settings file", problems)) {
    if (!doc->is_object()) {
      problems.push_back("the settings file " + path + " is not a JSON object");
    } else {
      for (auto& [key, value] : doc->items()) {
        auto type = types.find(key);
        if (type == types.end()) {
          problems.push_back("unknown key \"" + key + "\" (not in " + schemaPath + ")");
        } else if (auto converted = Convert(value, type->second)) {
          loaded[key] = *converted;
        } else {
          problems.push_back("key \"" + key + "\" must be " + WithArticle(type->second) + ", not " +
                            WithArticle(JsonTypeName(value)));
        }
      }
    }
  }
  if (!problems.empty()) {
    std::string message = "Settings " + path + " has " + std::to_string(problems.size()) +
                          (problems.size() == 1 ? " problem:" : " problems:");
    for (auto& p : problems) message += "\n  - " + p;
    throw SettingsError(message);
  }
  // Reached only without problems, so a failed load leaves the earlier values in place. A
  // successful one drops them all, including those made with Set.
  Values() = std::move(loaded);
}

void Settings::LoadForStartup(int argc, const char* const* argv) {
  std::optional<std::string> chosen;
  // Starts after the program name and passes over arguments it does not know. When the option is
  // repeated, the last one wins.
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--settings") {
      if (i + 1 >= argc) throw SettingsError("--settings needs a file name");
      // Advancing i consumes the file name, so it is not examined as an option itself.
      chosen = argv[++i];
    } else if (arg.starts_with("--settings=")) {
      chosen = std::string(arg.substr(std::string_view("--settings=").size()));
    }
  }
  if (!chosen) {
    const char* env = std::getenv("GOLF_SETTINGS");
    // The variable counts only when the command line chose nothing, and an empty value is the same
    // as an unset one.
    if (env && *env) chosen = env;
  }
  // The chosen file replaces only the values' source; the schema still comes from the settings
  // folder.
  LoadFile(chosen.value_or(DefaultFile()), SchemaFile());
}

std::string Settings::DefaultFile() { return SettingsFolder() + "/" + FileNameFor(GOLF_ENVIRONMENT_NAME); }
std::string Settings::SchemaFile() { return SettingsFolder() + "/schema.json"; }

bool Settings::Has(const std::string& key) { return Values().count(key) != 0; }
std::string Settings::GetString(const std::string& key) { return Typed<std::string>(key, "string"); }
int64_t Settings::GetInt(const std::string& key) { return Typed<int64_t>(key, "int"); }
bool Settings::GetBool(const std::string& key) { return Typed<bool>(key, "bool"); }
std::string Settings::GetString(const std::string& key, const std::string& fallback) {
  // The fallback covers only a missing key. One that is present with another type still throws,
  // which keeps a wrong type from passing unnoticed.
  return Has(key) ? GetString(key) : fallback;
}
int64_t Settings::GetInt(const std::string& key, int64_t fallback) { return Has(key) ? GetInt(key) : fallback; }
// Set may also change a key's type: after storing text under a key that held an int, GetInt on it
// throws.
void Settings::Set(const std::string& key, const std::string& value) { Values()[key] = value; }
void Settings::Set(const std::string& key, int64_t value) { Values()[key] = value; }
void Settings::Set(const std::string& key, bool value) { Values()[key] = value; }
void Settings::Clear() { Values().clear(); }

}  // namespace engine
