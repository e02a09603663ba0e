#include "service/storage/sqlite_profile_rows.h"

#include "service/storage/sqlite_database.h"

namespace golf::service {

ProfileRecord ProfileFromRow(const SqliteStatement& row) {
  ProfileRecord p;
  p.id = row.Text("id");
  p.identityId = row.Text("identity_id");
  p.coins = row.Int("coins");
  p.gems = row.Int("gems");
  p.cups = row.Int("cups");
  p.clubsJson = row.Text("clubs");
  p.selectedClubsJson = row.Text("selected_clubs");
  p.currentBall = row.OptionalText("current_ball");
  p.currentTrail = row.OptionalText("current_trail");
  p.currentHoleEffect = row.OptionalText("current_hole_effect");
  p.freeCoinsNext = row.Int("free_coins_next");
  p.ads = {row.Int("ad1"), row.Int("ad2"), row.Int("ad3"), row.Int("ad4")};
  p.attribution = row.OptionalText("attribution");
  p.totalGames = row.Int("total_games");
  p.wonGames = row.Int("won_games");
  return p;
}

std::optional<ProfileRecord> LoadProfileById(SqliteDatabase& tx, const std::string& profileId) {
  auto q = tx.Prepare("SELECT * FROM profiles WHERE id = :id");
  q.Bind(":id", profileId);
  if (!q.Step()) return std::nullopt;
  return ProfileFromRow(q);
}

std::optional<ProfileRecord> LoadProfileByIdentity(SqliteDatabase& tx, const std::string& identityId) {
  auto q = tx.Prepare("SELECT * FROM profiles WHERE identity_id = :identity");
  q.Bind(":identity", identityId);
  if (!q.Step()) return std::nullopt;
  return ProfileFromRow(q);
}

void SaveProfile(SqliteDatabase& tx, const ProfileRecord& p) {
  tx.Prepare(
        "UPDATE profiles SET coins = :coins, gems = :gems, cups = :cups, clubs = :clubs, "
        "selected_clubs = :selected_clubs, current_ball = :current_ball, current_trail = :current_trail, "
        "current_hole_effect = :current_hole_effect, free_coins_next = :free_coins_next, ad1 = :ad1, ad2 = :ad2, "
        "ad3 = :ad3, ad4 = :ad4, attribution = :attribution, total_games = :total_games, won_games = :won_games "
        "WHERE id = :id")
      .Bind(":coins", p.coins)
      .Bind(":gems", p.gems)
      .Bind(":cups", p.cups)
      .Bind(":clubs", p.clubsJson)
      .Bind(":selected_clubs", p.selectedClubsJson)
      .Bind(":current_ball", p.currentBall)
      .Bind(":current_trail", p.currentTrail)
      .Bind(":current_hole_effect", p.currentHoleEffect)
      .Bind(":free_coins_next", p.freeCoinsNext)
      .Bind(":ad1", p.ads[0])
      .Bind(":ad2", p.ads[1])
      .Bind(":ad3", p.ads[2])
      .Bind(":ad4", p.ads[3])
      .Bind(":attribution", p.attribution)
      .Bind(":total_games", p.totalGames)
      .Bind(":won_games", p.wonGames)
      .Bind(":id", p.id)
      .Run();
}

std::optional<ProfileRecord> ChangeProfile(SqliteDatabase& tx, const std::string& profileId, const ProfileChange& change) {
  auto profile = LoadProfileById(tx, profileId);
  if (!profile) return std::nullopt;
  change(*profile);
  SaveProfile(tx, *profile);
  return profile;
}

}  // namespace golf::service
