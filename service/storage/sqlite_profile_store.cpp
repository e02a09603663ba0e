#include "service/storage/sqlite_database.h"
#include "service/storage/sqlite_profile_rows.h"
#include "service/storage/sqlite_stores.h"

namespace golf::service {

ProfileRecord SqliteProfileStore::SignIn(const ProfileRecord& fresh, const DeviceFacts& facts, std::int64_t now) {
  return db_.Transaction([&](SqliteDatabase& tx) {
    tx.Prepare(
          "INSERT INTO profiles(id, identity_id, coins, gems, cups, clubs, selected_clubs, current_ball, "
          "current_trail, current_hole_effect, free_coins_next, ad1, ad2, ad3, ad4, attribution, created, last_login) "
          "VALUES(:id, :identity_id, :coins, :gems, :cups, :clubs, :selected_clubs, :current_ball, :current_trail, "
          ":current_hole_effect, :free_coins_next, :ad1, :ad2, :ad3, :ad4, :attribution, :now, :now) "
          "ON CONFLICT(identity_id) DO NOTHING")
        .Bind(":id", fresh.id)
        .Bind(":identity_id", fresh.identityId)
        .Bind(":coins", fresh.coins)
        .Bind(":gems", fresh.gems)
        .Bind(":cups", fresh.cups)
        .Bind(":clubs", fresh.clubsJson)
        .Bind(":selected_clubs", fresh.selectedClubsJson)
        .Bind(":current_ball", fresh.currentBall)
        .Bind(":current_trail", fresh.currentTrail)
        .Bind(":current_hole_effect", fresh.currentHoleEffect)
        .Bind(":free_coins_next", fresh.freeCoinsNext)
        .Bind(":ad1", fresh.ads[0])
        .Bind(":ad2", fresh.ads[1])
        .Bind(":ad3", fresh.ads[2])
        .Bind(":ad4", fresh.ads[3])
        .Bind(":attribution", fresh.attribution)
        .Bind(":now", now)
        .Run();
    auto q = tx.Prepare(
        "UPDATE profiles SET device = :device, version = :version, hardware = :hardware, last_login = :now "
        "WHERE identity_id = :identity_id RETURNING *");
    q.Bind(":device", facts.device)
        .Bind(":version", facts.version)
        .Bind(":hardware", facts.hardware)
        .Bind(":now", now)
        .Bind(":identity_id", fresh.identityId);
    if (!q.Step()) throw StorageError("the profile of identity " + fresh.identityId + " could not be made");
    ProfileRecord stored = ProfileFromRow(q);
    q.Run();
    return stored;
  });
}

std::optional<ProfileRecord> SqliteProfileStore::FindByIdentity(const std::string& identityId) {
  return db_.Read([&](SqliteDatabase& db) { return LoadProfileByIdentity(db, identityId); });
}

std::optional<ProfileRecord> SqliteProfileStore::Update(const std::string& profileId, const ProfileChange& change) {
  return db_.Transaction([&](SqliteDatabase& tx) { return ChangeProfile(tx, profileId, change); });
}

bool SqliteProfileStore::Delete(const std::string& profileId) {
  return db_.Transaction([&](SqliteDatabase& tx) {
    return tx.Prepare("DELETE FROM profiles WHERE id = :id").Bind(":id", profileId).Run() > 0;
  });
}

}  // namespace golf::service
