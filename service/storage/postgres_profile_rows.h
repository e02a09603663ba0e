#pragma once
// Reading and writing whole profile rows inside a PostgreSQL store's transaction, shared by the
// stores whose changes touch a profile.
#include <optional>
#include <string>

#include "service/storage/profile_columns.h"
#include "service/storage/profile_record.h"

namespace golf::service {

class PostgresConnection;

std::optional<ProfileRecord> FindProfileById(PostgresConnection& c, const std::string& profileId);
std::optional<ProfileRecord> FindProfileByIdentity(PostgresConnection& c, const std::string& identityId);
// The profile, its row locked against every other writer until the transaction ends.
std::optional<ProfileRecord> LockProfile(PostgresConnection& tx, const std::string& profileId);
// Writes every changeable field of the profile.
void SaveProfile(PostgresConnection& tx, const ProfileRecord& profile);
// Locks, changes and saves the profile in the caller's transaction; nothing when it is missing.
std::optional<ProfileRecord> ChangeProfile(PostgresConnection& tx, const std::string& profileId, const ProfileChange& change);

}  // namespace golf::service
