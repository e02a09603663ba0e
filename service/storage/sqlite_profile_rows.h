#pragma once
// Reading and writing whole profile rows inside a SQLite store's transaction, shared by the
// stores whose changes touch a profile.
#include <optional>
#include <string>

#include "service/storage/profile_columns.h"
#include "service/storage/profile_record.h"

namespace golf::service {

class SqliteDatabase;

std::optional<ProfileRecord> LoadProfileById(SqliteDatabase& tx, const std::string& profileId);
std::optional<ProfileRecord> LoadProfileByIdentity(SqliteDatabase& tx, const std::string& identityId);
// Writes every changeable field of the profile.
void SaveProfile(SqliteDatabase& tx, const ProfileRecord& profile);
// Loads, changes and saves the profile in the caller's transaction; nothing when it is missing.
std::optional<ProfileRecord> ChangeProfile(SqliteDatabase& tx, const std::string& profileId,
                                           const ProfileChange& change);

}  // namespace golf::service
