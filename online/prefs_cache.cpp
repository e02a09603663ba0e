/*
 * Keeps one shared in-memory entry per used key in front of the device's store. GetDataWithMd5
 * loads the entry and subscribes Save to it, so a new text set through the entry also reaches the
 * store. Only the text is stored, so the fingerprint is computed again on loading.
 */
#include "online/prefs_cache.h"

#include <vector>

#include "engine/core/prefs.h"
#include "online/aws_utils.h"

namespace golf {

void PrefsCacheEntry::SetValue(CachedData value) {
  value_ = std::move(value);
  if (onChange_) onChange_(value_);
}

PrefsCache& PrefsCache::Instance() {
  static PrefsCache cache;
  return cache;
}

PrefsCache::~PrefsCache() {
  // Callers may still hold entries, whose callbacks capture this cache; closing them prevents
  // calls into a destroyed object.
  for (auto& [key, entry] : _usedKeys) entry->Close();
}

std::shared_ptr<PrefsCacheEntry> PrefsCache::GetDataWithMd5(const std::string& key) {
  if (key.empty()) return nullptr;
  if (auto it = _usedKeys.find(key); it != _usedKeys.end()) return it->second;
  const std::string prefsKey = PREFS_KEY_NAME + key;
  CachedData data;
  if (engine::Prefs::HasKey(prefsKey)) {
    data.text = engine::Prefs::GetString(prefsKey);
    data.fingerprint = AwsUtils::MD5_upper_hex(*data.text);
  }
  auto entry = std::make_shared<PrefsCacheEntry>(std::move(data));
  _usedKeys.emplace(key, entry);
  entry->Subscribe([this, key](const CachedData& value) { Save(key, value.text); });
  return entry;
}

void PrefsCache::Save(const std::string& key, const std::optional<std::string>& data) {
  if (key.empty()) return;
  const std::string prefsKey = PREFS_KEY_NAME + key;
  if (data) {
    engine::Prefs::SetString(prefsKey, *data);
    return;
  }
  engine::Prefs::DeleteKey(prefsKey);
  if (auto it = _usedKeys.find(key); it != _usedKeys.end()) {
    it->second->Close();
    _usedKeys.erase(it);
  }
}

bool PrefsCache::ClearAllUsed() {
  const bool any = !_usedKeys.empty();
  std::vector<std::string> keys;
  for (const auto& [key, entry] : _usedKeys) keys.push_back(key);
  // Save erases from _usedKeys, which would invalidate the iterator of a loop over the map, so the
  // loop runs over copied keys.
  for (const auto& key : keys) Save(key, std::nullopt);
  _usedKeys.clear();
  return any;
}

}  // namespace golf
