#pragma once
// Downloaded data files kept in the device's key-value store, each with a fingerprint that the
// ETag check compares against: the MD5 of the stored text after a restart, the server's ETag
// after a download.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace golf {

struct CachedData {
  std::optional<std::string> text;
  std::optional<std::string> fingerprint;
};

// An observable cache entry: every change of its value is written back to the store.
class PrefsCacheEntry {
 public:
  explicit PrefsCacheEntry(CachedData value) : value_(std::move(value)) {}
  const CachedData& Value() const { return value_; }
  void SetValue(CachedData value);
  void Subscribe(std::function<void(const CachedData&)> onChange) { onChange_ = std::move(onChange); }
  void Close() { onChange_ = nullptr; }

 private:
  CachedData value_;
  std::function<void(const CachedData&)> onChange_;
};

class PrefsCache {
 public:
  static constexpr const char* PREFS_KEY_NAME = "AppSync.PlayerPreferences.";
  static PrefsCache& Instance();
  ~PrefsCache();

  // The entry of a file, loaded from the store on first use; nullptr for an empty key.
  std::shared_ptr<PrefsCacheEntry> GetDataWithMd5(const std::string& key);
  std::shared_ptr<PrefsCacheEntry> operator[](const std::string& key) { return GetDataWithMd5(key); }
  // Writes the text, or deletes it (and its entry) without one.
  void Save(const std::string& key, const std::optional<std::string>& data);
  // True when any entry was in use; deletes every stored file that has an entry.
  bool ClearAllUsed();

 private:
  std::map<std::string, std::shared_ptr<PrefsCacheEntry>> _usedKeys;
};

}  // namespace golf
