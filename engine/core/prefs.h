#pragma once
// The persistent key-value store of integers, floats and texts. Changes are kept in memory
// until Save, which makes every earlier change durable at once; a crash before Save loses at
// most the unsaved changes and never corrupts the store.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class PrefsStore {
 public:
  virtual ~PrefsStore() = default;
  virtual std::optional<int64_t> GetInt(const std::string& key) const = 0;
  virtual std::optional<double> GetFloat(const std::string& key) const = 0;
  virtual std::optional<std::string> GetString(const std::string& key) const = 0;
  virtual void SetInt(const std::string& key, int64_t value) = 0;
  virtual void SetFloat(const std::string& key, double value) = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  virtual bool HasKey(const std::string& key) const = 0;
  virtual void DeleteKey(const std::string& key) = 0;
  virtual void DeleteAll() = 0;
  // Makes every change so far durable; false (with an error in the log) when the disk refused.
  virtual bool Save() = 0;
};

// In memory only; for tests and headless tools.
std::shared_ptr<PrefsStore> CreateMemoryPrefs();
// SQLite in WAL mode at `path`. A corrupt file is moved aside (path + ".corrupt-N") with an error
// in the log, and a fresh store is started. A sound file that cannot be opened for writing now (a
// full disk) stays where it is: its values are read, and Save writes this run's changes once the
// file opens again. When no file can be used at all, the store keeps values in memory and every
// Save fails with an error.
std::shared_ptr<PrefsStore> OpenSqlitePrefs(const std::string& path);

// The store the game uses (an in-memory one until Use is called).
class Prefs {
 public:
  static void Use(std::shared_ptr<PrefsStore> store);
  static PrefsStore& Store();

  static int GetInt(const std::string& key, int defaultValue = 0);
  static int64_t GetLong(const std::string& key, int64_t defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetInt(const std::string& key, int64_t value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static bool Save();
};

}  // namespace engine
