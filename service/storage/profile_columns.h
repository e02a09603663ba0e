#pragma once
// The profiles table's columns, shared by the SQLite and the PostgreSQL stores so the two read and
// write a profile the same way: a row is read by column name, and a save names every changeable
// column as a parameter of the same name.
#include <string_view>

#include "service/storage/profile_record.h"

namespace golf::service {

inline constexpr std::string_view kSaveProfileSql =
    "UPDATE profiles SET coins = :coins, gems = :gems, cups = :cups, clubs = :clubs, "
    "selected_clubs = :selected_clubs, current_ball = :current_ball, current_trail = :current_trail, "
    "current_hole_effect = :current_hole_effect, free_coins_next = :free_coins_next, ad1 = :ad1, ad2 = :ad2, "
    "ad3 = :ad3, ad4 = :ad4, attribution = :attribution, total_games = :total_games, won_games = :won_games "
    "WHERE id = :id";

// A first sign-in's profile; a row the identity already has is kept. Its parameters are those of
// ForEachNewProfileColumn and :now.
inline constexpr std::string_view kInsertProfileSql =
    "INSERT INTO profiles(id, identity_id, coins, gems, cups, clubs, selected_clubs, current_ball, current_trail, "
    "current_hole_effect, free_coins_next, ad1, ad2, ad3, ad4, attribution, total_games, won_games, created, "
    "last_login) "
    "VALUES(:id, :identity_id, :coins, :gems, :cups, :clubs, :selected_clubs, :current_ball, :current_trail, "
    ":current_hole_effect, :free_coins_next, :ad1, :ad2, :ad3, :ad4, :attribution, :total_games, :won_games, :now, "
    ":now) "
    "ON CONFLICT(identity_id) DO NOTHING";

// The profile of a row that holds every column of the profiles table (any row type with Text, Int
// and OptionalText by column name).
template <class Row>
ProfileRecord ProfileFromRow(const Row& row) {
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

// Calls set(name, value) for every parameter of kSaveProfileSql, names without the colon.
template <class Set>
void ForEachSavedProfileColumn(const ProfileRecord& p, Set&& set) {
  set("coins", p.coins);
  set("gems", p.gems);
  set("cups", p.cups);
  set("clubs", p.clubsJson);
  set("selected_clubs", p.selectedClubsJson);
  set("current_ball", p.currentBall);
  set("current_trail", p.currentTrail);
  set("current_hole_effect", p.currentHoleEffect);
  set("free_coins_next", p.freeCoinsNext);
  set("ad1", p.ads[0]);
  set("ad2", p.ads[1]);
  set("ad3", p.ads[2]);
  set("ad4", p.ads[3]);
  set("attribution", p.attribution);
  set("total_games", p.totalGames);
  set("won_games", p.wonGames);
  set("id", p.id);
}

// Calls set(name, value) for every parameter of kInsertProfileSql but :now: the saved columns and
// the identity.
template <class Set>
void ForEachNewProfileColumn(const ProfileRecord& p, Set&& set) {
  set("identity_id", p.identityId);
  ForEachSavedProfileColumn(p, set);
}

}  // namespace golf::service
