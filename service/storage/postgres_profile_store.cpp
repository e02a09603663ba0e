#include "service/storage/postgres_pool.h"
#include "service/storage/postgres_profile_rows.h"
#include "service/storage/postgres_stores.h"

namespace golf::service {

ProfileRecord PostgresProfileStore::SignIn(const ProfileRecord& fresh, const DeviceFacts& facts, std::int64_t now) {
  return pool_.Transaction([&](PostgresConnection& tx) {
    // Of two first sign-ins at once, the second waits for the first's row and then keeps it.
    tx.Execute(
        "INSERT INTO profiles(id, identity_id, coins, gems, cups, clubs, selected_clubs, current_ball, "
        "current_trail, current_hole_effect, free_coins_next, ad1, ad2, ad3, ad4, attribution, created, last_login) "
        "VALUES(:id, :identity_id, :coins, :gems, :cups, :clubs, :selected_clubs, :current_ball, :current_trail, "
        ":current_hole_effect, :free_coins_next, :ad1, :ad2, :ad3, :ad4, :attribution, :now, :now) "
        "ON CONFLICT(identity_id) DO NOTHING",
        PostgresParameters()
            .Set("id", fresh.id)
            .Set("identity_id", fresh.identityId)
            .Set("coins", fresh.coins)
            .Set("gems", fresh.gems)
            .Set("cups", fresh.cups)
            .Set("clubs", fresh.clubsJson)
            .Set("selected_clubs", fresh.selectedClubsJson)
            .Set("current_ball", fresh.currentBall)
            .Set("current_trail", fresh.currentTrail)
            .Set("current_hole_effect", fresh.currentHoleEffect)
            .Set("free_coins_next", fresh.freeCoinsNext)
            .Set("ad1", fresh.ads[0])
            .Set("ad2", fresh.ads[1])
            .Set("ad3", fresh.ads[2])
            .Set("ad4", fresh.ads[3])
            .Set("attribution", fresh.attribution)
            .Set("now", now));
    auto rows = tx.Execute(
        "UPDATE profiles SET device = :device, version = :version, hardware = :hardware, last_login = :now "
        "WHERE identity_id = :identity_id RETURNING *",
        PostgresParameters()
            .Set("device", facts.device)
            .Set("version", facts.version)
            .Set("hardware", facts.hardware)
            .Set("now", now)
            .Set("identity_id", fresh.identityId));
    if (rows.Empty()) throw StorageError("the profile of identity " + fresh.identityId + " could not be made");
    return ProfileFromRow(rows.Row(0));
  });
}

std::optional<ProfileRecord> PostgresProfileStore::FindByIdentity(const std::string& identityId) {
  return pool_.Read([&](PostgresConnection& c) { return FindProfileByIdentity(c, identityId); });
}

std::optional<ProfileRecord> PostgresProfileStore::Update(const std::string& profileId, const ProfileChange& change) {
  return pool_.Transaction([&](PostgresConnection& tx) { return ChangeProfile(tx, profileId, change); });
}

bool PostgresProfileStore::Delete(const std::string& profileId) {
  return pool_.Transaction([&](PostgresConnection& tx) {
    return tx.Execute("DELETE FROM profiles WHERE id = :id", PostgresParameters().Set("id", profileId)).Affected() > 0;
  });
}

}  // namespace golf::service
