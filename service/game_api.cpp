#include "service/game_api.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "service/clock.h"
#include "service/crypto.h"
#include "service/game_config.h"
#include "service/storage/storage.h"
#include "service/shortened_id.h"

namespace golf::service {
namespace {

using graphql::Arguments;
using graphql::FieldError;
using nlohmann::json;

const char* const kConditionFailed = "DynamoDB:ConditionalCheckFailedException";
const char* const kBadRequest = "BadRequestException";
const char* const kUnauthorized = "Unauthorized";

[[noreturn]] void Refuse(const std::string& reason) {
  throw FieldError(kConditionFailed, "The conditional request failed (Service: DynamoDb, Status Code: 400): " + reason);
}

[[noreturn]] void RefuseMissingProfile() {
  throw FieldError(kUnauthorized, "This identity has no profile; sign in with profile_login first");
}

// Keeps the totals within what the game reads; applied before a change is written, so the answer
// built from the record shows what was stored.
void ClampTotals(ProfileRecord& p) {
  for (std::int64_t* total : {&p.coins, &p.gems, &p.cups}) *total = std::clamp<std::int64_t>(*total, 0, kProfileTotalMax);
}

json ProfileJson(const ProfileRecord& p, std::int64_t now) {
  auto text = [](const std::optional<std::string>& v) { return v ? json(*v) : json(nullptr); };
  json clubs = json::parse(p.clubsJson, nullptr, false);
  json selectedClubs = json::parse(p.selectedClubsJson, nullptr, false);
  if (!clubs.is_array()) clubs = json::array();
  if (!selectedClubs.is_object()) selectedClubs = json::object();
  return {{"ID", p.id},
          {"Coins", p.coins},
          {"Gems", p.gems},
          {"Cups", p.cups},
          {"Clubs", clubs},
          {"SelectedClubs", selectedClubs},
          {"CurrentBall", text(p.currentBall)},
          {"CurrentTrail", text(p.currentTrail)},
          {"CurrentHoleEffect", text(p.currentHoleEffect)},
          {"Timestamp", now},
          {"FreeCoinsNext", p.freeCoinsNext},
          {"AdFirst", p.ads[0]},
          {"AdSecond", p.ads[1]},
          {"AdThird", p.ads[2]},
          {"AdFourth", p.ads[3]},
          {"Attribution", text(p.attribution)},
          {"TotalGames", p.totalGames},
          {"WonGames", p.wonGames}};
}

json WithReward(const ProfileRecord& p, std::int64_t now, std::int64_t coins, std::int64_t cups, std::int64_t gems) {
  return {{"Profile", ProfileJson(p, now)}, {"Reward", {{"Coins", coins}, {"Cups", cups}, {"Gems", gems}}}};
}

// The stored profile after a change, or the caller's refusal when it vanished meanwhile.
json Answer(const std::optional<ProfileRecord>& profile, std::int64_t now) {
  if (!profile) RefuseMissingProfile();
  return ProfileJson(*profile, now);
}

std::string Text(const Arguments& args, const char* name) {
  auto it = args.find(name);
  return it == args.end() ? std::string() : it->second.get<std::string>();
}

std::int64_t Int(const Arguments& args, const char* name) { return args.at(name).get<std::int64_t>(); }

// Names and free texts: bounded and without control characters.
std::string CheckedText(const Arguments& args, const char* name, std::size_t limit) {
  std::string value = Text(args, name);
  if (value.size() > limit) throw FieldError(kBadRequest, std::string(name) + " is longer than " + std::to_string(limit));
  for (unsigned char c : value) {
    if (c < 0x20 || c == 0x7f) throw FieldError(kBadRequest, std::string(name) + " holds a control character");
  }
  return value;
}

}  // namespace

GameApi::GameApi(Storage& storage, const GameConfig& config, const Clock& clock)
    : storage_(storage), config_(config), clock_(clock) {
  DeclareTypes();
  schema_.AddQuery({"config", {"String"}, {}, Resolve(&GameApi::Config)});
  schema_.AddQuery({"timestamp", {"Int"}, {}, Resolve(&GameApi::Timestamp)});
  schema_.AddMutation({"profile_login",
                       {"Profile"},
                       {{"Device", "String", true}, {"Version", "String", true}, {"Hardware", "String", false}},
                       Resolve(&GameApi::ProfileLogin)});
  schema_.AddMutation({"profile_select",
                       {"Profile"},
                       {{"ID", "ID", true},
                        {"Club", "String", false},
                        {"Setting", "String", false},
                        {"Ball", "String", false},
                        {"Trail", "String", false},
                        {"HoleEffect", "String", false}},
                       Resolve(&GameApi::ProfileSelect)});
  const std::vector<graphql::ArgumentSpec> startArguments{{"ID", "ID", true}, {"Course", "String", true}};
  const std::vector<graphql::ArgumentSpec> finishArguments{{"ID", "ID", true},     {"Course", "String", true},
                                                           {"Place", "Int", true}, {"Time", "Int", true},
                                                           {"Replay", "String", false}};
  schema_.AddMutation({"profile_classic_start", {"Profile"}, startArguments, Resolve(&GameApi::ClassicStart)});
  schema_.AddMutation({"profile_race_start", {"Profile"}, startArguments, Resolve(&GameApi::RaceStart)});
  schema_.AddMutation({"profile_classic_finish", {"ProfileAndReward"}, finishArguments, Resolve(&GameApi::ClassicFinish)});
  schema_.AddMutation({"profile_race_finish", {"ProfileAndReward"}, finishArguments, Resolve(&GameApi::RaceFinish)});
  schema_.AddMutation({"profile_free_coins", {"ProfileAndReward"}, {{"ID", "ID", true}}, Resolve(&GameApi::FreeCoins)});
  schema_.AddMutation({"profile_ads",
                       {"ProfileAndReward"},
                       {{"ID", "ID", true}, {"AdsID", "String", true}},
                       Resolve(&GameApi::Ads)});
  schema_.AddMutation({"profile_delete", {"Boolean"}, {{"ID", "ID", true}}, Resolve(&GameApi::ProfileDelete)});
  schema_.AddMutation({"profile_attribution",
                       {"Profile"},
                       {{"ID", "ID", true}, {"Data", "String", true}},
                       Resolve(&GameApi::ProfileAttribution)});
  schema_.AddMutation({"admin_profile_modify",
                       {"Profile"},
                       {{"ID", "ID", true}, {"Profile", "ProfileInput", true}},
                       Resolve(&GameApi::AdminProfileModify)});
}

void GameApi::DeclareTypes() {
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
  schema_.AddInputType("ProfileInput", {{"Coins", "Int"}, {"Gems", "Int"}, {"Cups", "Int"}});
}

graphql::Resolver GameApi::Resolve(Operation operation) const {
  return [this, operation](const Arguments& args, const Caller& caller) { return (this->*operation)(args, caller); };
}

graphql::ExecutionResult GameApi::Execute(const std::string& requestBody, const Caller& caller) const {
  return schema_.Execute(requestBody, caller);
}

std::string GameApi::OwnProfileId(const Caller& caller, const Arguments& args) const {
  // A profile stays bound to its identity for life, so this check holds for the change that follows.
  auto profile = storage_.Profiles().FindByIdentity(caller.identityId);
  if (!profile) RefuseMissingProfile();
  const std::string& id = args.at("ID").get_ref<const std::string&>();
  if (id != profile->id) throw FieldError(kUnauthorized, "Profile " + id + " does not belong to the caller");
  return profile->id;
}

json GameApi::Config(const Arguments&, const Caller&) const { return json(config_.Text()); }

json GameApi::Timestamp(const Arguments&, const Caller&) const { return json(clock_.NowSeconds()); }

json GameApi::ProfileLogin(const Arguments& args, const Caller& caller) const {
  DeviceFacts facts{CheckedText(args, "Device", 256), CheckedText(args, "Version", 64), Text(args, "Hardware")};
  if (facts.hardware.size() > 4096) throw FieldError(kBadRequest, "Hardware is longer than 4096");
  const std::int64_t now = clock_.NowSeconds();
  const auto& start = config_.NewProfile();
  json clubs = json::array(), selected = json::object();
  for (const auto& c : start.clubs) clubs.push_back({{"ClubId", c.clubId}, {"Level", c.level}});
  for (const auto& [setting, club] : start.selectedClubs) selected[setting] = club;
  ProfileRecord fresh;
  fresh.id = crypto::RandomUuid();
  fresh.identityId = caller.identityId;
  fresh.coins = start.coins;
  fresh.gems = start.gems;
  fresh.clubsJson = clubs.dump();
  fresh.selectedClubsJson = selected.dump();
  fresh.currentBall = start.currentBall;
  fresh.freeCoinsNext = now;
  const ProfileRecord stored = storage_.Profiles().SignIn(fresh, facts, now);
  if (stored.id == fresh.id) engine::Debug::Log("golf-service: new profile for identity " + ShortenedId(caller.identityId));
  return ProfileJson(stored, now);
}

json GameApi::ProfileSelect(const Arguments& args, const Caller& caller) const {
  const std::string club = CheckedText(args, "Club", 64), setting = CheckedText(args, "Setting", 64),
                    ball = CheckedText(args, "Ball", 64), trail = CheckedText(args, "Trail", 64),
                    holeEffect = CheckedText(args, "HoleEffect", 64);
  if (club.empty() != setting.empty()) throw FieldError(kBadRequest, "Club and Setting go together");
  if (club.empty() && ball.empty() && trail.empty() && holeEffect.empty()) {
    throw FieldError(kBadRequest, "Nothing to select");
  }
  if (!setting.empty() && (setting == "ComingSoon" || !config_.Course(setting))) {
    throw FieldError(kBadRequest, "Unknown course setting " + setting);
  }
  const std::int64_t now = clock_.NowSeconds();
  return Answer(storage_.Profiles().Update(OwnProfileId(caller, args),
                                           [&](ProfileRecord& p) {
                                             if (!club.empty()) {
                                               json clubs = json::parse(p.clubsJson, nullptr, false);
                                               json selected = json::parse(p.selectedClubsJson, nullptr, false);
                                               if (!clubs.is_array()) clubs = json::array();
                                               if (!selected.is_object()) selected = json::object();
                                               bool owned = std::any_of(clubs.begin(), clubs.end(), [&](const json& c) {
                                                 return c.is_object() && c.value("ClubId", "") == club;
                                               });
                                               if (!owned) Refuse("club " + club + " is not owned");
                                               selected[setting] = club;
                                               p.selectedClubsJson = selected.dump();
                                             }
                                             if (!ball.empty()) p.currentBall = ball;
                                             if (!trail.empty()) p.currentTrail = trail;
                                             if (!holeEffect.empty()) p.currentHoleEffect = holeEffect;
                                           }),
                now);
}

json GameApi::ClassicStart(const Arguments& args, const Caller& caller) const { return StartMatch("classic", args, caller); }
json GameApi::RaceStart(const Arguments& args, const Caller& caller) const { return StartMatch("race", args, caller); }
json GameApi::ClassicFinish(const Arguments& args, const Caller& caller) const { return FinishMatch("classic", args, caller); }
json GameApi::RaceFinish(const Arguments& args, const Caller& caller) const { return FinishMatch("race", args, caller); }

json GameApi::StartMatch(const std::string& mode, const Arguments& args, const Caller& caller) const {
  const std::string course = Text(args, "Course");
  const CourseRule* rule = config_.Course(course);
  if (!rule || course == "ComingSoon") throw FieldError(kBadRequest, "Unknown course " + course);
  const std::int64_t now = clock_.NowSeconds();
  const std::int64_t fee = rule->entryFee;
  return Answer(storage_.Matches().Start(OwnProfileId(caller, args), {mode, course, fee, now},
                                         [&](ProfileRecord& p) {
                                           if (p.coins < fee) Refuse("coins below the entry fee of " + course);
                                           p.coins -= fee;
                                           ClampTotals(p);
                                         }),
                now);
}

json GameApi::FinishMatch(const std::string& mode, const Arguments& args, const Caller& caller) const {
  const std::string course = Text(args, "Course");
  const std::int64_t place = Int(args, "Place"), timeMs = Int(args, "Time");
  const CourseRule* rule = config_.Course(course);
  if (!rule) throw FieldError(kBadRequest, "Unknown course " + course);
  const PlaceAward* award = config_.Award(static_cast<std::int32_t>(place));
  if (!award) throw FieldError(kBadRequest, "Unknown place " + std::to_string(place));
  if (timeMs < 0) throw FieldError(kBadRequest, "Time must not be negative");
  MatchResult result;
  result.mode = mode;
  result.course = course;
  result.place = place;
  result.timeMs = timeMs;
  result.rewardCoins = std::int64_t{rule->prize} * award->prizeShare / 100;
  result.rewardCups = award->cups;
  if (args.count("Replay")) result.replay = Text(args, "Replay");
  const std::int64_t now = clock_.NowSeconds();
  result.finished = now;
  const FinishAnswer answer =
      storage_.Matches().Finish(OwnProfileId(caller, args), result, [&](ProfileRecord& p) {
        p.coins += result.rewardCoins;
        p.cups += result.rewardCups;
        p.totalGames += 1;
        if (place == 1) p.wonGames += 1;
        ClampTotals(p);
      });
  if (answer.outcome == FinishOutcome::NoProfile) RefuseMissingProfile();
  if (answer.outcome == FinishOutcome::NoOpenMatch) Refuse("no open " + mode + " match on " + course);
  return WithReward(answer.profile, now, result.rewardCoins, result.rewardCups, 0);
}

json GameApi::FreeCoins(const Arguments& args, const Caller& caller) const {
  const AdReward& reward = *config_.Ad(GameConfig::FreeCoinsAd);
  const std::int64_t now = clock_.NowSeconds();
  const ClaimAnswer answer = storage_.RewardClaims().ClaimFreeCoins(
      OwnProfileId(caller, args), {now, now + config_.FreeCoinsPeriod(), reward.coins, reward.gems});
  if (answer.outcome == ClaimOutcome::NoProfile) RefuseMissingProfile();
  if (answer.outcome != ClaimOutcome::Granted) {
    Refuse("free coins are not due before " + std::to_string(answer.profile.freeCoinsNext));
  }
  return WithReward(answer.profile, now, reward.coins, 0, reward.gems);
}

json GameApi::Ads(const Arguments& args, const Caller& caller) const {
  const std::string adsId = Text(args, "AdsID");
  const int position = config_.LadderPosition(adsId);
  if (position == 0) throw FieldError(kBadRequest, "Unknown ladder ad " + adsId);
  const AdReward& reward = *config_.Ad(adsId);
  const std::int64_t now = clock_.NowSeconds();
  const ClaimAnswer answer = storage_.RewardClaims().ClaimAd(
      OwnProfileId(caller, args), {position, now / config_.AdsLadderPeriod(), reward.coins, reward.gems});
  switch (answer.outcome) {
    case ClaimOutcome::Granted:
      return WithReward(answer.profile, now, reward.coins, 0, reward.gems);
    case ClaimOutcome::NoProfile:
      RefuseMissingProfile();
    case ClaimOutcome::AlreadyClaimed:
      Refuse("ad " + std::to_string(position) + " was watched in this period");
    case ClaimOutcome::OutOfOrder:
    case ClaimOutcome::NotDue:
      break;
  }
  Refuse("ad " + std::to_string(position - 1) + " comes first in this period");
}

json GameApi::ProfileDelete(const Arguments& args, const Caller& caller) const {
  const std::string id = OwnProfileId(caller, args);
  if (!storage_.Profiles().Delete(id)) RefuseMissingProfile();
  engine::Debug::Log("golf-service: deleted profile " + id);
  return json(true);
}

json GameApi::ProfileAttribution(const Arguments& args, const Caller& caller) const {
  const std::string data = Text(args, "Data");
  if (data.size() > 16384) throw FieldError(kBadRequest, "Data is longer than 16384");
  const std::int64_t now = clock_.NowSeconds();
  return Answer(storage_.Profiles().Update(OwnProfileId(caller, args), [&](ProfileRecord& p) { p.attribution = data; }),
                now);
}

json GameApi::AdminProfileModify(const Arguments& args, const Caller& caller) const {
  const json& changes = args.at("Profile");
  if (changes.empty()) throw FieldError(kBadRequest, "Profile names no field to change");
  for (const auto& [key, value] : changes.items()) {
    if (value.get<std::int64_t>() < 0) throw FieldError(kBadRequest, key + " must not be negative");
  }
  if (!caller.IsModerator() || !storage_.Moderators().Find(caller.login)) {
    throw FieldError(kUnauthorized, "Not Authorized to access admin_profile_modify on type Mutation");
  }
  const std::int64_t now = clock_.NowSeconds();
  const std::string id = OwnProfileId(caller, args);
  json answer = Answer(storage_.Profiles().Update(id,
                                                  [&](ProfileRecord& p) {
                                                    if (changes.contains("Coins")) p.coins = changes["Coins"].get<std::int64_t>();
                                                    if (changes.contains("Gems")) p.gems = changes["Gems"].get<std::int64_t>();
                                                    if (changes.contains("Cups")) p.cups = changes["Cups"].get<std::int64_t>();
                                                    ClampTotals(p);
                                                  }),
                       now);
  engine::Debug::Log("golf-service: moderator " + caller.login + " edited profile " + id);
  return answer;
}

}  // namespace golf::service
