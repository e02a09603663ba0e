#include "service/storage/postgres_profile_rows.h"

#include "service/storage/postgres_connection.h"

namespace golf::service {
namespace {

std::optional<ProfileRecord> OneProfile(const PostgresResult& rows) {
  if (rows.Empty()) return std::nullopt;
  return ProfileFromRow(rows.Row(0));
}

}  // namespace

ProfileRecord ProfileFromRow(const PostgresRow& row) {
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

std::optional<ProfileRecord> FindProfileById(PostgresConnection& c, const std::string& profileId) {
  return OneProfile(c.Execute("SELECT * FROM profiles WHERE id = :id", PostgresParameters().Set("id", profileId)));
}

std::optional<ProfileRecord> FindProfileByIdentity(PostgresConnection& c, const std::string& identityId) {
  return OneProfile(
      c.Execute("SELECT * FROM profiles WHERE identity_id = :identity", PostgresParameters().Set("identity", identityId)));
}

std::optional<ProfileRecord> LockProfile(PostgresConnection& tx, const std::string& profileId) {
  return OneProfile(tx.Execute("SELECT * FROM profiles WHERE id = :id FOR UPDATE", PostgresParameters().Set("id", profileId)));
}

void SaveProfile(PostgresConnection& tx, const ProfileRecord& p) {
  tx.Execute(
      "UPDATE profiles SET coins = :coins, gems = :gems, cups = :cups, clubs = :clubs, "
      "selected_clubs = :selected_clubs, current_ball = :current_ball, current_trail = :current_trail, "
      "current_hole_effect = :current_hole_effect, free_coins_next = :free_coins_next, ad1 = :ad1, ad2 = :ad2, "
      "ad3 = :ad3, ad4 = :ad4, attribution = :attribution, total_games = :total_games, won_games = :won_games "
      "WHERE id = :id",
      PostgresParameters()
          .Set("coins", p.coins)
          .Set("gems", p.gems)
          .Set("cups", p.cups)
          .Set("clubs", p.clubsJson)
          .Set("selected_clubs", p.selectedClubsJson)
          .Set("current_ball", p.currentBall)
          .Set("current_trail", p.currentTrail)
          .Set("current_hole_effect", p.currentHoleEffect)
          .Set("free_coins_next", p.freeCoinsNext)
          .Set("ad1", p.ads[0])
          .Set("ad2", p.ads[1])
          .Set("ad3", p.ads[2])
          .Set("ad4", p.ads[3])
          .Set("attribution", p.attribution)
          .Set("total_games", p.totalGames)
          .Set("won_games", p.wonGames)
          .Set("id", p.id));
}

std::optional<ProfileRecord> ChangeProfile(PostgresConnection& tx, const std::string& profileId, const ProfileChange& change) {
  auto profile = LockProfile(tx, profileId);
  if (!profile) return std::nullopt;
  change(*profile);
  SaveProfile(tx, *profile);
  return profile;
}

}  // namespace golf::service
