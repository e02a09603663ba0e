/*
 * Builds the game's GraphQL schema and runs requests against it: the constructor registers the
 * types and operations with lambdas as resolvers, and Execute hands a request body to that schema.
 * Argument checks that need no stored profile come before the transaction, while ownership and
 * economy conditions are tested inside it, so a throw there undoes the whole operation. Apart from
 * login and delete, the mutations load a ProfileRow by the caller's identity, change it in memory,
 * write it back whole with SaveProfile and build the answer from it.
 */
#include "service/game_api.h"

#include <algorithm>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "service/clock.h"
#include "service/crypto.h"
#include "service/database.h"
#include "service/game_config.h"
#include "service/shortened_id.h"

namespace golf::service {
namespace {

using graphql::Arguments;
using graphql::FieldError;
using nlohmann::json;

// Error types for FieldError: the first is for a rule that the stored state does not meet, the
// second for an argument that is wrong whatever the profile holds, the third for a caller without
// a right to the profile or the operation.
const char* const kConditionFailed = "DynamoDB:ConditionalCheckFailedException";
const char* const kBadRequest = "BadRequestException";
const char* const kUnauthorized = "Unauthorized";

// Called inside a transaction, so the throw also rolls back what the operation has already
// written. Code after a failed check can rely on the condition, since this never returns.
[[noreturn]] void Refuse(const std::string& reason) {
  throw FieldError(kConditionFailed, "The conditional request failed (Service: DynamoDb, Status Code: 400): " + reason);
}

// GraphQL's Int is a signed 32-bit number, so totals are held between 0 and 2147483647: -5 becomes
// 0 and 3000000000 becomes 2147483647.
std::int64_t Clamp32(std::int64_t value) {
  return std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::int32_t>::max());
}

// One profile as the resolvers work on it, covering the columns in kProfileColumns. Others, such
// as device and last_login, are left out, so SaveProfile does not touch them.
struct ProfileRow {
  std::string id;
  std::int64_t coins = 0, gems = 0, cups = 0;
  json clubs = json::array();
  json selectedClubs = json::object();
  std::optional<std::string> currentBall, currentTrail, currentHoleEffect, attribution;
  std::int64_t freeCoinsNext = 0;
  // For each ladder step, the number of the period in which it was last taken. -1 stands for
  // never, as it equals no period counted from a non-negative clock.
  std::int64_t ads[4] = {-1, -1, -1, -1};
  std::int64_t totalGames = 0, wonGames = 0;

  // The caller passes its single clock reading, which is sent as Timestamp and not stored. The
  // keys are the field names declared for the Profile type in the constructor, so the two lists
  // have to change together.
  json ToJson(std::int64_t now) const {
    auto text = [](const std::optional<std::string>& v) { return v ? json(*v) : json(nullptr); };
    return {{"ID", id},
            {"Coins", coins},
            {"Gems", gems},
            {"Cups", cups},
            {"Clubs", clubs},
            {"SelectedClubs", selectedClubs},
            {"CurrentBall", text(currentBall)},
            {"CurrentTrail", text(currentTrail)},
            {"CurrentHoleEffect", text(currentHoleEffect)},
            {"Timestamp", now},
            {"FreeCoinsNext", freeCoinsNext},
            {"AdFirst", ads[0]},
            {"AdSecond", ads[1]},
            {"AdThird", ads[2]},
            {"AdFourth", ads[3]},
            {"Attribution", text(attribution)},
            {"TotalGames", totalGames},
            {"WonGames", wonGames}};
  }
};

// LoadProfile reads these by position, from 0 for id to 16 for won_games, so inserting or moving a
// column means renumbering there.
constexpr const char* kProfileColumns =
    "id, coins, gems, cups, clubs, selected_clubs, current_ball, current_trail, current_hole_effect, free_coins_next, "
    "ad1, ad2, ad3, ad4, attribution, total_games, won_games";

// Returns nullopt when the identity has no profile yet. identity_id is unique in the table, so one
// Step is enough.
std::optional<ProfileRow> LoadProfile(Database& tx, const std::string& identityId) {
  auto q = tx.Prepare(std::string("SELECT ") + kProfileColumns + " FROM profiles WHERE identity_id = ?");
  q.Bind(1, identityId);
  if (!q.Step()) return std::nullopt;
  ProfileRow p;
  p.id = q.Text(0);
  p.coins = q.Int(1);
  p.gems = q.Int(2);
  p.cups = q.Int(3);
  // With exceptions turned off, unreadable JSON yields a discarded value that is neither array nor
  // object. The two checks below turn that into an empty list or map, which the next SaveProfile
  // would write back.
  p.clubs = json::parse(q.Text(4), nullptr, false);
  p.selectedClubs = json::parse(q.Text(5), nullptr, false);
  if (!p.clubs.is_array()) p.clubs = json::array();
  if (!p.selectedClubs.is_object()) p.selectedClubs = json::object();
  p.currentBall = q.OptionalText(6);
  p.currentTrail = q.OptionalText(7);
  p.currentHoleEffect = q.OptionalText(8);
  p.freeCoinsNext = q.Int(9);
  for (int i = 0; i < 4; ++i) p.ads[i] = q.Int(10 + i);
  p.attribution = q.OptionalText(14);
  p.totalGames = q.Int(15);
  p.wonGames = q.Int(16);
  return p;
}

// Clamps the totals in the row itself, so the answer built from it shows what was stored.
void SaveProfile(Database& tx, ProfileRow& p) {
  p.coins = Clamp32(p.coins);
  p.gems = Clamp32(p.gems);
  p.cups = Clamp32(p.cups);
  // Every column here is overwritten, changed or not, so p must have been loaded in the same
  // transaction; an older copy would undo what other requests stored in between. The 17 binds
  // follow the order of the question marks, with the id last.
  tx.Prepare(
        "UPDATE profiles SET coins=?, gems=?, cups=?, clubs=?, selected_clubs=?, current_ball=?, current_trail=?, "
        "current_hole_effect=?, free_coins_next=?, ad1=?, ad2=?, ad3=?, ad4=?, attribution=?, total_games=?, "
        "won_games=? WHERE id=?")
      .Bind(1, p.coins)
      .Bind(2, p.gems)
      .Bind(3, p.cups)
      .Bind(4, p.clubs.dump())
      .Bind(5, p.selectedClubs.dump())
      .Bind(6, p.currentBall)
      .Bind(7, p.currentTrail)
      .Bind(8, p.currentHoleEffect)
      .Bind(9, p.freeCoinsNext)
      .Bind(10, p.ads[0])
      .Bind(11, p.ads[1])
      .Bind(12, p.ads[2])
      .Bind(13, p.ads[3])
      .Bind(14, p.attribution)
      .Bind(15, p.totalGames)
      .Bind(16, p.wonGames)
      .Bind(17, p.id)
      .Run();
}

// The caller's own profile, and only when the ID argument names it.
ProfileRow OwnProfile(Database& tx, const Caller& caller, const Arguments& args) {
  // The row is found by identity and the argument is only compared with it, so another player's ID
  // leads to a refusal and never loads that player's data.
  auto profile = LoadProfile(tx, caller.identityId);
  if (!profile) throw FieldError(kUnauthorized, "This identity has no profile; sign in with profile_login first");
  const std::string& id = args.at("ID").get_ref<const std::string&>();
  if (id != profile->id) throw FieldError(kUnauthorized, "Profile " + id + " does not belong to the caller");
  return *profile;
}

// An absent argument reads as an empty string, so a caller that must tell the two apart has to
// look in args itself.
std::string Text(const Arguments& args, const char* name) {
  auto it = args.find(name);
  return it == args.end() ? std::string() : it->second.get<std::string>();
}

std::int64_t Int(const Arguments& args, const char* name) { return args.at(name).get<std::int64_t>(); }

// Names and free texts: bounded and without control characters.
std::string CheckedText(const Arguments& args, const char* name, std::size_t limit) {
  std::string value = Text(args, name);
  // The limit counts bytes, not letters: 32 letters of two UTF-8 bytes each already fill a limit
  // of 64.
  if (value.size() > limit) throw FieldError(kBadRequest, std::string(name) + " is longer than " + std::to_string(limit));
  // unsigned char matters: as negative signed values, the bytes of non-ASCII letters would fall
  // below 0x20 and be refused.
  for (unsigned char c : value) {
    if (c < 0x20 || c == 0x7f) throw FieldError(kBadRequest, std::string(name) + " holds a control character");
  }
  return value;
}

// Reward carries the amounts granted, while Profile carries the totals after clamping, so p has to
// be saved first. With 2147483600 coins and a grant of 100, Reward says 100 and the total stops at
// 2147483647.
json WithReward(const ProfileRow& p, std::int64_t now, std::int64_t coins, std::int64_t cups, std::int64_t gems) {
  return {{"Profile", p.ToJson(now)}, {"Reward", {{"Coins", coins}, {"Cups", cups}, {"Gems", gems}}}};
}

}  // namespace

GameApi::GameApi(Database& db, const GameConfig& config, const Clock& clock) {
  // The resolvers stay in schema_ after the constructor returns and reach these objects through
  // copied pointers, so db, config and clock must outlive this GameApi.
  Database* dbp = &db;
  const GameConfig* cfg = &config;
  const Clock* clk = &clock;

  schema_.AddObjectType("Club", {{"ClubId", {"String"}}, {"Level", {"Int"}}});
  schema_.AddObjectType("SelectedClubs", {{"GreenPark", {"String"}}, {"DeathValley", {"String"}}, {"Winterland", {"String"}}});
  schema_.AddObjectType("Profile", {{"ID", {"ID"}},
                                    {"Coins", {"Int"}},
                                    {"Gems", {"Int"}},
                                    {"Cups", {"Int"}},
                                    {"Clubs", {"Club", true}},
                                    {"SelectedClubs", {"SelectedClubs"}},
                                    {"CurrentBall", {"String"}},
                                    {"CurrentTrail", {"String"}},
                                    {"CurrentHoleEffect", {"String"}},
                                    {"Timestamp", {"Int"}},
                                    {"FreeCoinsNext", {"Int"}},
                                    {"AdFirst", {"Int"}},
                                    {"AdSecond", {"Int"}},
                                    {"AdThird", {"Int"}},
                                    {"AdFourth", {"Int"}},
                                    {"Attribution", {"String"}},
                                    {"TotalGames", {"Int"}},
                                    {"WonGames", {"Int"}}});
  schema_.AddObjectType("Reward", {{"Coins", {"Int"}}, {"Cups", {"Int"}}, {"Gems", {"Int"}}});
  schema_.AddObjectType("ProfileAndReward", {{"Profile", {"Profile"}}, {"Reward", {"Reward"}}});
  // A field added here has no effect until admin_profile_modify also copies it into the row.
  schema_.AddInputType("ProfileInput", {{"Coins", "Int"}, {"Gems", "Int"}, {"Cups", "Int"}});

  schema_.AddQuery({"config", {"String"}, {}, [cfg](const Arguments&, const Caller&) { return json(cfg->Text()); }});
  schema_.AddQuery({"timestamp", {"Int"}, {}, [clk](const Arguments&, const Caller&) { return json(clk->NowSeconds()); }});

  schema_.AddMutation(
      {"profile_login",
       {"Profile"},
       {{"Device", "String", true}, {"Version", "String", true}, {"Hardware", "String", false}},
       [dbp, cfg, clk](const Arguments& args, const Caller& caller) {
         const std::string device = CheckedText(args, "Device", 256);
         const std::string version = CheckedText(args, "Version", 64);
         // Hardware is read without the control character check, so it may hold line breaks; only
         // its size is limited.
         const std::string hardware = Text(args, "Hardware");
         if (hardware.size() > 4096) throw FieldError(kBadRequest, "Hardware is longer than 4096");
         const std::int64_t now = clk->NowSeconds();
         return dbp->Transaction([&](Database& tx) {
           // The test and the insert share one write transaction, so two first logins of the same
           // identity cannot both find nothing: the second waits and then sees the row of the
           // first.
           if (!LoadProfile(tx, caller.identityId)) {
             const auto& start = cfg->NewProfile();
             json clubs = json::array(), selected = json::object();
             // The stored JSON takes the shape of the Club type, and profile_select later searches
             // it by ClubId.
             for (const auto& c : start.clubs) clubs.push_back({{"ClubId", c.clubId}, {"Level", c.level}});
             for (const auto& [setting, club] : start.selectedClubs) selected[setting] = club;
             // Cups start at 0 and the four ad steps at -1, never taken. The clock reading is
             // bound three times, for free_coins_next, created and last_login, so the first free
             // coins are due at once.
             tx.Prepare(
                   "INSERT INTO profiles(id, identity_id, coins, gems, cups, clubs, selected_clubs, current_ball, "
                   "free_coins_next, ad1, ad2, ad3, ad4, created, last_login) VALUES(?,?,?,?,0,?,?,?,?,-1,-1,-1,-1,?,?)")
                 .Bind(1, crypto::RandomUuid())
                 .Bind(2, caller.identityId)
                 .Bind(3, std::int64_t{start.coins})
                 .Bind(4, std::int64_t{start.gems})
                 .Bind(5, clubs.dump())
                 .Bind(6, selected.dump())
                 .Bind(7, start.currentBall)
                 .Bind(8, now)
                 .Bind(9, now)
                 .Bind(10, now)
                 .Run();
             engine::Debug::Log("golf-service: new profile for identity " + ShortenedId(caller.identityId));
           }
           tx.Prepare("UPDATE profiles SET device=?, version=?, hardware=?, last_login=? WHERE identity_id=?")
               .Bind(1, device)
               .Bind(2, version)
               .Bind(3, hardware)
               .Bind(4, now)
               .Bind(5, caller.identityId)
               .Run();
           // Read back because a new profile gets its id and start values only in the insert. The
           // row must exist by now, so the optional is not tested.
           return LoadProfile(tx, caller.identityId)->ToJson(now);
         });
       }});

  schema_.AddMutation(
      {"profile_select",
       {"Profile"},
       {{"ID", "ID", true},
        {"Club", "String", false},
        {"Setting", "String", false},
        {"Ball", "String", false},
        {"Trail", "String", false},
        {"HoleEffect", "String", false}},
       [dbp, cfg, clk](const Arguments& args, const Caller& caller) {
         const std::string club = CheckedText(args, "Club", 64), setting = CheckedText(args, "Setting", 64),
                           ball = CheckedText(args, "Ball", 64), trail = CheckedText(args, "Trail", 64),
                           holeEffect = CheckedText(args, "HoleEffect", 64);
         // The two sides differ when exactly one of the names is empty, so a club without a
         // course, or a course without a club, is refused.
         if (club.empty() != setting.empty()) throw FieldError(kBadRequest, "Club and Setting go together");
         if (club.empty() && ball.empty() && trail.empty() && holeEffect.empty()) {
           throw FieldError(kBadRequest, "Nothing to select");
         }
         if (!setting.empty() && (setting == "ComingSoon" || !cfg->Course(setting))) {
           throw FieldError(kBadRequest, "Unknown course setting " + setting);
         }
         const std::int64_t now = clk->NowSeconds();
         return dbp->Transaction([&](Database& tx) {
           ProfileRow p = OwnProfile(tx, caller, args);
           if (!club.empty()) {
             // An entry without ClubId counts as an empty id, which cannot match because club is
             // not empty here.
             bool owned = std::any_of(p.clubs.begin(), p.clubs.end(),
                                      [&](const json& c) { return c.value("ClubId", "") == club; });
             if (!owned) Refuse("club " + club + " is not owned");
             // Replaces the choice for this course alone; the other courses keep their clubs.
             p.selectedClubs[setting] = club;
           }
           // For these three an empty value means no change, so a choice can be replaced here but
           // not cleared.
           if (!ball.empty()) p.currentBall = ball;
           if (!trail.empty()) p.currentTrail = trail;
           if (!holeEffect.empty()) p.currentHoleEffect = holeEffect;
           SaveProfile(tx, p);
           return p.ToJson(now);
         });
       }});

  // Each mode gets its own start and finish operation, such as profile_race_start. The lambdas
  // copy mode because the loop variable is gone by the time they run.
  for (const auto& mode : {std::string("classic"), std::string("race")}) {
    schema_.AddMutation(
        {"profile_" + mode + "_start",
         {"Profile"},
         {{"ID", "ID", true}, {"Course", "String", true}},
         [dbp, cfg, clk, mode](const Arguments& args, const Caller& caller) {
           const std::string course = Text(args, "Course");
           const CourseRule* rule = cfg->Course(course);
           if (!rule || course == "ComingSoon") throw FieldError(kBadRequest, "Unknown course " + course);
           const std::int64_t now = clk->NowSeconds();
           return dbp->Transaction([&](Database& tx) {
             ProfileRow p = OwnProfile(tx, caller, args);
             // Having exactly the fee is enough: with a fee of 100, 100 coins start the match and
             // leave 0, while 99 are refused.
             if (p.coins < rule->entryFee) Refuse("coins below the entry fee of " + course);
             p.coins -= rule->entryFee;
             SaveProfile(tx, p);
             // One open match per player: starting again abandons the previous one.
             tx.Prepare("UPDATE matches SET finished=? WHERE profile_id=? AND finished IS NULL").Bind(1, now).Bind(2, p.id).Run();
             // The update above looks at neither mode nor course, so a classic start also closes
             // an open race, and its fee is not paid back. The new row leaves finished NULL, which
             // marks it as the open match for the finish operation.
             tx.Prepare("INSERT INTO matches(profile_id, mode, course, fee, started) VALUES(?,?,?,?,?)")
                 .Bind(1, p.id)
                 .Bind(2, mode)
                 .Bind(3, course)
                 .Bind(4, std::int64_t{rule->entryFee})
                 .Bind(5, now)
                 .Run();
             return p.ToJson(now);
           });
         }});

    schema_.AddMutation(
        {"profile_" + mode + "_finish",
         {"ProfileAndReward"},
         {{"ID", "ID", true}, {"Course", "String", true}, {"Place", "Int", true}, {"Time", "Int", true},
          {"Replay", "String", false}},
         [dbp, cfg, clk, mode](const Arguments& args, const Caller& caller) {
           const std::string course = Text(args, "Course");
           const std::int64_t place = Int(args, "Place"), timeMs = Int(args, "Time");
           const CourseRule* rule = cfg->Course(course);
           // ComingSoon needs no test of its own here: the start operation refuses it, so the
           // search for an open match finds none.
           if (!rule) throw FieldError(kBadRequest, "Unknown course " + course);
           const PlaceAward* award = cfg->Award(static_cast<std::int32_t>(place));
           if (!award) throw FieldError(kBadRequest, "Unknown place " + std::to_string(place));
           if (timeMs < 0) throw FieldError(kBadRequest, "Time must not be negative");
           // Keeps absent apart from empty: a missing Replay is stored as NULL, an empty one as an
           // empty string.
           auto replay = args.count("Replay") ? std::optional<std::string>(Text(args, "Replay")) : std::nullopt;
           const std::int64_t now = clk->NowSeconds();
           return dbp->Transaction([&](Database& tx) {
             ProfileRow p = OwnProfile(tx, caller, args);
             // Mode and course must agree with the start, so a match cannot be finished on a
             // course with a larger prize. Once finished is set below, a repeated call finds no
             // open row, which is why a match pays only once.
             auto q = tx.Prepare("SELECT id FROM matches WHERE profile_id=? AND finished IS NULL AND mode=? AND course=?");
             q.Bind(1, p.id).Bind(2, mode).Bind(3, course);
             if (!q.Step()) Refuse("no open " + mode + " match on " + course);
             const std::int64_t matchId = q.Int(0);
             // The share is a percentage, and multiplying before the truncating division keeps the
             // fraction: a prize of 75 with a share of 50 gives 3750 / 100 = 37, whereas 50 / 100
             // first would give 0.
             const std::int64_t coins = std::int64_t{rule->prize} * award->prizeShare / 100;
             const std::int64_t cups = award->cups;
             p.coins += coins;
             p.cups += cups;
             // Games are counted only here, so a match abandoned by a new start adds to neither
             // total.
             p.totalGames += 1;
             if (place == 1) p.wonGames += 1;
             SaveProfile(tx, p);
             tx.Prepare("UPDATE matches SET finished=?, place=?, time_ms=?, reward_coins=?, reward_cups=?, replay=? WHERE id=?")
                 .Bind(1, now)
                 .Bind(2, place)
                 .Bind(3, timeMs)
                 .Bind(4, coins)
                 .Bind(5, cups)
                 .Bind(6, replay)
                 .Bind(7, matchId)
                 .Run();
             return WithReward(p, now, coins, cups, 0);
           });
         }});
  }

  schema_.AddMutation(
      {"profile_free_coins",
       {"ProfileAndReward"},
       {{"ID", "ID", true}},
       [dbp, cfg, clk](const Arguments& args, const Caller& caller) {
         // The result is used directly, so the configuration has to contain this reward.
         const AdReward& reward = *cfg->Ad(GameConfig::FreeCoinsAd);
         const std::int64_t now = clk->NowSeconds();
         return dbp->Transaction([&](Database& tx) {
           ProfileRow p = OwnProfile(tx, caller, args);
           if (now < p.freeCoinsNext) Refuse("free coins are not due before " + std::to_string(p.freeCoinsNext));
           p.coins += reward.coins;
           p.gems += reward.gems;
           // Counted from the claim and not from the old due time, so missed periods do not add
           // up. With a period of 3600, coins due at 1000 but claimed at 5000 are next due at
           // 8600.
           p.freeCoinsNext = now + cfg->FreeCoinsPeriod();
           SaveProfile(tx, p);
           return WithReward(p, now, reward.coins, 0, reward.gems);
         });
       }});

  schema_.AddMutation(
      {"profile_ads",
       {"ProfileAndReward"},
       {{"ID", "ID", true}, {"AdsID", "String", true}},
       [dbp, cfg, clk](const Arguments& args, const Caller& caller) {
         const std::string adsId = Text(args, "AdsID");
         // Positions start at 1, with 0 for an ad outside the ladder, so step n is kept in ads[n -
         // 1].
         const int position = cfg->LadderPosition(adsId);
         if (position == 0) throw FieldError(kBadRequest, "Unknown ladder ad " + adsId);
         const AdReward& reward = *cfg->Ad(adsId);
         const std::int64_t now = clk->NowSeconds();
         // Periods are counted from the clock's zero, not from the player's first ad, so they
         // change for all players together. With a length of 86400, second 86399 lies in period 0
         // and second 86400 in period 1.
         const std::int64_t period = now / cfg->AdsLadderPeriod();
         return dbp->Transaction([&](Database& tx) {
           ProfileRow p = OwnProfile(tx, caller, args);
           // Steps go in order within a period. In period 5 with ads {5, 4, -1, -1}, step 1 is
           // refused as taken, step 2 is allowed because step 1 reads 5, and step 3 is refused
           // because step 2 still reads 4. A new period number outdates the old entries by itself,
           // so nothing has to be reset.
           if (p.ads[position - 1] == period) Refuse("ad " + std::to_string(position) + " was watched in this period");
           if (position > 1 && p.ads[position - 2] != period) {
             Refuse("ad " + std::to_string(position - 1) + " comes first in this period");
           }
           p.ads[position - 1] = period;
           p.coins += reward.coins;
           p.gems += reward.gems;
           SaveProfile(tx, p);
           return WithReward(p, now, reward.coins, 0, reward.gems);
         });
       }});

  schema_.AddMutation({"profile_delete", {"Boolean"}, {{"ID", "ID", true}},
                       [dbp](const Arguments& args, const Caller& caller) {
                         return dbp->Transaction([&](Database& tx) {
                           ProfileRow p = OwnProfile(tx, caller, args);
                           // The profile's matches go with it through ON DELETE CASCADE. The
                           // identity stays, so its next profile_login creates a new profile with
                           // another id and the start values.
                           tx.Prepare("DELETE FROM profiles WHERE id=?").Bind(1, p.id).Run();
                           engine::Debug::Log("golf-service: deleted profile " + p.id);
                           return json(true);
                         });
                       }});

  schema_.AddMutation({"profile_attribution", {"Profile"}, {{"ID", "ID", true}, {"Data", "String", true}},
                       [dbp, clk](const Arguments& args, const Caller& caller) {
                         const std::string data = Text(args, "Data");
                         if (data.size() > 16384) throw FieldError(kBadRequest, "Data is longer than 16384");
                         const std::int64_t now = clk->NowSeconds();
                         return dbp->Transaction([&](Database& tx) {
                           ProfileRow p = OwnProfile(tx, caller, args);
                           // Kept as plain text without parsing; each call replaces the earlier
                           // data as a whole.
                           p.attribution = data;
                           SaveProfile(tx, p);
                           return p.ToJson(now);
                         });
                       }});

  schema_.AddMutation(
      {"admin_profile_modify",
       {"Profile"},
       {{"ID", "ID", true}, {"Profile", "ProfileInput", true}},
       [dbp, clk](const Arguments& args, const Caller& caller) {
         const json& changes = args.at("Profile");
         if (changes.empty()) throw FieldError(kBadRequest, "Profile names no field to change");
         // All values are checked before the transaction opens, so one negative number leaves
         // every field unchanged. Values that are too large pass here and are cut down by
         // SaveProfile.
         for (const auto& [key, value] : changes.items()) {
           if (value.get<std::int64_t>() < 0) throw FieldError(kBadRequest, key + " must not be negative");
         }
         const std::int64_t now = clk->NowSeconds();
         return dbp->Transaction([&](Database& tx) {
           // The caller's moderator mark is not enough by itself: the login must still have a row
           // in users, so removing that row ends the right from the next call on.
           bool moderator = false;
           if (caller.IsModerator()) {
             auto q = tx.Prepare("SELECT 1 FROM users WHERE login=?");
             q.Bind(1, caller.login);
             moderator = q.Step();
           }
           if (!moderator) throw FieldError(kUnauthorized, "Not Authorized to access admin_profile_modify on type Mutation");
           // The ownership rule holds for moderators too, so the ID has to name the profile of
           // their own identity.
           ProfileRow p = OwnProfile(tx, caller, args);
           // Named fields replace the totals instead of adding to them. Presence is tested and not
           // the value, so 0 is a valid new total and unnamed fields keep theirs.
           if (changes.contains("Coins")) p.coins = changes["Coins"].get<std::int64_t>();
           if (changes.contains("Gems")) p.gems = changes["Gems"].get<std::int64_t>();
           if (changes.contains("Cups")) p.cups = changes["Cups"].get<std::int64_t>();
           SaveProfile(tx, p);
           engine::Debug::Log("golf-service: moderator " + caller.login + " edited profile " + p.id);
           return p.ToJson(now);
         });
       }});
}

// schema_ is filled in the constructor only and merely read here, so what changes between requests
// lives in the database.
graphql::ExecutionResult GameApi::Execute(const std::string& requestBody, const Caller& caller) const {
  return schema_.Execute(requestBody, caller);
}

}  // namespace golf::service
