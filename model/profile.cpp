/*
 * Creates the single profile on first use and keeps its identifier in step with the stored
 * preferences.
 */
#include "model/profile.h"

#include "engine/core/prefs.h"

namespace golf {

Profile& Profile::Instance() {
  static Profile profile;
  return profile;
}

const std::string& Profile::ID() {
  if (id.empty()) id = engine::Prefs::GetString(PLAYER_PREFS_ID_KEY);
  return id;
}

void Profile::SetID(const std::string& value) {
  // Compares with the held id only, without loading the stored one first.
  if (value == id) return;
  id = value;
  engine::Prefs::SetString(PLAYER_PREFS_ID_KEY, id);
  engine::Prefs::Save();
}

}  // namespace golf
