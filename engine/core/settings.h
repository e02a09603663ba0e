#pragma once
// Deployment settings (service addresses, pool ids, app client id and secret, time server,
// SDK keys, webhook, store package id). One JSON file per environment under settings/, chosen
// at build time; `--settings FILE` or the GOLF_SETTINGS environment variable picks another.
// settings/schema.json lists every key with its type; unknown keys and wrong types are errors
// reported at start-up.
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

class SettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Settings {
 public:
  // Loads and validates a file against the schema; throws SettingsError listing every problem.
  static void LoadFile(const std::string& path, const std::string& schemaPath);
  // Loads the file named by --settings in argv, else GOLF_SETTINGS, else the build's
  // environment file; throws SettingsError.
  static void LoadForStartup(int argc, const char* const* argv);
  // The build's environment file and the schema, as installed with the sources.
  static std::string DefaultFile();
  static std::string SchemaFile();

  static bool Has(const std::string& key);
  // Throws SettingsError when the key is missing.
  static std::string GetString(const std::string& key);
  static int64_t GetInt(const std::string& key);
  static bool GetBool(const std::string& key);
  static std::string GetString(const std::string& key, const std::string& fallback);
  static int64_t GetInt(const std::string& key, int64_t fallback);
  // For tests: set or replace a value without a file.
  static void Set(const std::string& key, const std::string& value);
  static void Set(const std::string& key, int64_t value);
  static void Set(const std::string& key, bool value);
  // Without these a text literal would pick the bool overload and a plain int would be ambiguous.
  static void Set(const std::string& key, const char* value) { Set(key, std::string(value)); }
  static void Set(const std::string& key, int value) { Set(key, static_cast<int64_t>(value)); }
  static void Clear();
};

}  // namespace engine
