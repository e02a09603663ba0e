/*
 * Builds the GraphQL documents for the player's actions, sends them and folds the answers into the
 * one live Profile. An operation fills a template's # placeholders; for most of them Send then
 * runs the request and turns an exception into a dialog and a failure value. Login,
 * ProfileAttribution and AdminProfileModify hold their own guards because they need two requests,
 * silence or a special case. Login has to come first: it sets where the service is found and asks
 * for the ID that the other documents, apart from the timestamp query, carry.
 */
#include "online/backend.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <stdexcept>

#include "model/config_service.h"
#include "model/golf_web_config_data.h"
#include "engine/core/settings.h"
#include "online/backend_exceptions.h"
#include "online/backend_settings.h"
#include "online/graphql.h"
#include "online/graphql_document.h"

namespace golf {

namespace {
using Doc = GraphQLDocument;

constexpr const char* ConfigQuery = "query { str: config }";
// #Hardware stands without backticks, unlike its neighbours, because HardwareLiteral supplies a
// complete string literal.
constexpr const char* LoginMutation = R"(mutation {
  Profile: profile_login(Device: `#Device`, Version: `#Version`, Hardware: #Hardware) {
    ID Coins Gems Cups Clubs { ClubId Level } SelectedClubs { GreenPark DeathValley } CurrentBall
    Timestamp FreeCoinsNext AdFirst AdSecond AdThird AdFourth
  }
})";
constexpr const char* SelectMutation = R"(mutation {
  Profile: profile_select(ID: `#ID`, Club: `#Club`, Setting: `#Setting`, Ball: `#Ball`, Trail: `#Trail`, HoleEffect: `#HoleEffect`) {
    #Selection
  }
})";
// #Field is the root field's name, filled in raw, so one template serves both the classic and the
// race start; the alias Profile gives both answers the same shape.
constexpr const char* StartMutation = R"(mutation {
  Profile: #Field(ID: `#ID`, Course: `#Course`) {
    Coins
  }
})";
constexpr const char* FinishMutation = R"(mutation {
  profileAndRewards: #Field(ID: `#ID`, Course: `#Course`, Place: #Place, Time: #Time, Replay: `#Replay`) {
    Profile { Coins Cups }
    Reward { Coins Cups }
  }
})";
constexpr const char* FreeCoinsMutation = R"(mutation {
  profileAndRewards: profile_free_coins(ID: `#ID`) {
    Profile { Coins FreeCoinsNext Timestamp }
    Reward { Coins }
  }
})";
constexpr const char* AdsMutation = R"(mutation {
  profileAndRewards: profile_ads(ID: `#ID`, AdsID: `#adsId`) {
    Profile { Coins Gems AdFirst AdSecond AdThird AdFourth Timestamp }
    Reward { Coins Gems }
  }
})";
constexpr const char* TimestampQuery = "query { val: timestamp }";
constexpr const char* DeleteMutation = R"(mutation {
  profile_delete(ID: `#ID`)
})";
constexpr const char* AttributionMutation = R"(mutation {
  Profile: profile_attribution(ID: `#ID`, Data: #Data) {
    Attribution
  }
})";

// Reads the ID when the document is built, not when it is sent, so a document made before Login
// has merged a profile carries whatever ID the profile held then.
Doc::Value Id() { return Doc::Text(Profile::Instance().ID()); }

// Desynchronisation reloads the game; anything else is fatal. Either way the caller only sees
// the failure value.
engine::Task<void> ReportFailure(std::exception_ptr failure, const BackendDelegates& callbacks) {
  // co_await is not allowed inside a catch handler, so the handlers only note the kind of failure
  // and the callback is awaited after them. The callbacks are held by reference across that wait,
  // so the caller must own them until this task ends.
  bool desync = false;
  try {
    std::rethrow_exception(failure);
  } catch (const BackendDesyncException&) {
    desync = true;
  } catch (...) {
  }
  if (desync) {
    co_await callbacks.desync(ExceptionMessage(failure));
  } else {
    co_await callbacks.error(ExceptionMessage(failure), DescribeException(failure));
  }
}

// Sends the document, merges the answer into `record` and runs `merged` (both inside the guard);
// a failure becomes its dialog and the result is false.
template <class Record>
engine::Task<bool> Send(std::string document, BackendDelegates callbacks, Record* record,
                        std::function<void()> merged = {}) {
  std::exception_ptr failure;
  try {
    // The request writes through a bare pointer, so the record must stay alive until Send
    // finishes; the callers here hold it as a local and await Send.
    co_await GraphQL::Request(std::move(document), callbacks, record);
    // Runs only after a successful merge, so listeners read the new values; if it throws, the
    // result is false although the merge has already happened.
    if (merged) merged();
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    co_await ReportFailure(failure, callbacks);
    co_return false;
  }
  co_return true;
}

void AnnounceProfileChange() { Profile::Instance().ProfileChanged(); }

// The selection document with only `field` (and, for a club, its setting) filled.
std::string SelectDocument(const std::string& field, const std::string& value, const std::string& setting,
                           const std::string& selection) {
  // Ball, Club, Trail and HoleEffect start blank and the one whose placeholder equals field is
  // overwritten: "#Ball" with "Red" sends Red and three empty texts. The name needs its leading #,
  // since one that matches no entry would drop the value silently.
  std::vector<std::pair<std::string, Doc::Value>> values = {
      {"#ID", Id()},           {"#Club", Doc::Text("")},  {"#Setting", Doc::Text(setting)}, {"#Ball", Doc::Text("")},
      {"#Trail", Doc::Text("")}, {"#HoleEffect", Doc::Text("")}, {"#Selection", Doc::Raw(selection)}};
  for (auto& entry : values) {
    if (entry.first == field) entry.second = Doc::Text(value);
  }
  return Doc::Fill(SelectMutation, values);
}

// Has to be a coroutine that awaits Send: the request record lives in its frame, and returning
// Send's task directly would destroy the record while the pointer is still in use. The empty
// function passed when announce is false makes Send skip the notification.
engine::Task<bool> Select(BackendDelegates callbacks, std::string document, bool announce) {
  ProfileRequest request;
  co_return co_await Send(std::move(document), callbacks, &request,
                          announce ? std::function<void()>(AnnounceProfileChange) : nullptr);
}

engine::Task<bool> Start(BackendDelegates callbacks, std::string field, std::string course) {
  ProfileRequest request;
  std::string document =
      Doc::Fill(StartMutation, {{"#Field", Doc::Raw(field)}, {"#ID", Id()}, {"#Course", Doc::Text(course)}});
  co_return co_await Send(std::move(document), callbacks, &request, AnnounceProfileChange);
}

// An empty result means the request failed and its callback has already run; a Reward of zeros is
// still a valid answer.
engine::Task<std::optional<Reward>> WithReward(BackendDelegates callbacks, std::string document) {
  ProfileAndRewardsWrapper record;
  if (!co_await Send(std::move(document), callbacks, &record, AnnounceProfileChange)) co_return std::nullopt;
  co_return record.profileAndRewards.Reward;
}

// A plain function is enough here, because WithReward takes the callbacks and the finished
// document by value. A time of 83250 goes out as a bare number, and a missing replay is sent the
// same as an empty one.
engine::Task<std::optional<Reward>> Finish(BackendDelegates callbacks, std::string field, std::string course, int32_t place,
                                           int64_t timeMs, std::optional<std::string> replay) {
  return WithReward(std::move(callbacks),
                    Doc::Fill(FinishMutation, {{"#Field", Doc::Raw(field)},
                                               {"#ID", Id()},
                                               {"#Course", Doc::Text(course)},
                                               {"#Place", Doc::Raw(std::to_string(place))},
                                               {"#Time", Doc::Raw(std::to_string(timeMs))},
                                               {"#Replay", Doc::Text(replay.value_or(""))}}));
}

// The hardware literal goes into the document as a string, never as document text: it is read
// back and written again with the document's own escaping.
Doc::Value HardwareLiteral(const std::string& literal) {
  // The third argument turns parse exceptions off, so broken JSON yields a discarded value that
  // is_string rejects too. The default "{}" with its quotes parses to the two-character string {}
  // and passes; a bare {} parses to an object and throws.
  const auto parsed = nlohmann::json::parse(literal, nullptr, false);
  if (!parsed.is_string()) throw std::invalid_argument("The hardware summary is not a JSON string literal");
  return Doc::StringLiteral(parsed.get<std::string>());
}
}  // namespace

// The switch has no default, so a number cast to the enum that names no environment drops out to
// the final throw. Login's guard turns either exception into the fatal-error callback.
std::string Backend::RouteConfigUrlFor(engine::GameEnvironment environment) {
  switch (environment) {
    case engine::GameEnvironment::Development:
      return engine::Settings::GetString("DevelopmentRouteConfigUrl");
    case engine::GameEnvironment::Store:
      return engine::Settings::GetString("StoreRouteConfigUrl");
    case engine::GameEnvironment::PreStore:
      throw std::logic_error("The PreStore environment is not implemented");
  }
  throw std::out_of_range("Unknown build environment " + std::to_string(static_cast<int>(environment)));
}

// Both requests share one guard, so the first failure skips the rest and gives one dialog.
// Settings and configuration applied before the failure stay in place.
engine::Task<bool> Backend::Login(BackendDelegates callbacks, std::string hardware) {
  std::exception_ptr failure;
  try {
    BackendSettings::InitConfigUrl(RouteConfigUrlFor(engine::Application::environment()));
    BackendSettings::InitModeratorCognitoUserPool(engine::Settings::GetString("cognitoModeratorUserPoolId"),
                                                  engine::Settings::GetString("cognitoModeratorAppClientId"),
                                                  engine::Settings::GetString("cognitoModeratorAppClientSecret"),
                                                  "QuenbyLogin", "QuenbyPass");
    BackendSettings::SlackErrorChanelWebHook = engine::Settings::GetString("SlackErrorChanelWebHook", "");

    StringWrapper config;
    co_await GraphQL::Request(ConfigQuery, callbacks, &config);
    // The answer's str is itself JSON text, hence the second parse. It is applied before the
    // profile is fetched, so listeners of ProfileChanged below already see the new configuration.
    ConfigService::Instance().Apply(GolfWebConfigData::LoadFromJObject(nlohmann::json::parse(config.str)));

    ProfileRequest request;
    const std::string document = Doc::Fill(LoginMutation, {{"#Device", Doc::Text(engine::Application::deviceUniqueIdentifier())},
                                                           {"#Version", Doc::Text(engine::Application::version())},
                                                           {"#Hardware", HardwareLiteral(hardware)}});
    co_await GraphQL::Request(document, callbacks, &request);
    Profile::Instance().ProfileChanged();
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    co_await ReportFailure(failure, callbacks);
    co_return false;
  }
  co_return true;
}

engine::Task<bool> Backend::ChangeClub(BackendDelegates callbacks, std::string newClub, std::string setting) {
  return Select(std::move(callbacks), SelectDocument("#Club", newClub, setting, "SelectedClubs { GreenPark DeathValley }"),
                true);
}

engine::Task<void> Backend::ChangeBall(BackendDelegates callbacks, std::string newBall) {
  co_await Select(std::move(callbacks), SelectDocument("#Ball", newBall, "", "CurrentBall"), true);
}

// Passing false leaves out the ProfileChanged notification: the answer is merged, but listeners
// are not told. ChangeHoleEffect does the same.
engine::Task<void> Backend::ChangeTrail(BackendDelegates callbacks, std::string newTrail) {
  co_await Select(std::move(callbacks), SelectDocument("#Trail", newTrail, "", "CurrentTrail"), false);
}

engine::Task<void> Backend::ChangeHoleEffect(BackendDelegates callbacks, std::string newHoleEffect) {
  co_await Select(std::move(callbacks), SelectDocument("#HoleEffect", newHoleEffect, "", "CurrentHoleEffect"), false);
}

engine::Task<bool> Backend::ClassicStart(BackendDelegates callbacks, std::string course) {
  return Start(std::move(callbacks), "profile_classic_start", std::move(course));
}

engine::Task<bool> Backend::RaceStart(BackendDelegates callbacks, std::string course) {
  return Start(std::move(callbacks), "profile_race_start", std::move(course));
}

engine::Task<std::optional<Reward>> Backend::ClassicFinish(BackendDelegates callbacks, std::string course, int32_t place,
                                                           int64_t timeMs, std::optional<std::string> replay) {
  return Finish(std::move(callbacks), "profile_classic_finish", std::move(course), place, timeMs, std::move(replay));
}

engine::Task<std::optional<Reward>> Backend::RaceFinish(BackendDelegates callbacks, std::string course, int32_t place,
                                                        int64_t timeMs, std::optional<std::string> replay) {
  return Finish(std::move(callbacks), "profile_race_finish", std::move(course), place, timeMs, std::move(replay));
}

engine::Task<std::optional<Reward>> Backend::FreeCoins(BackendDelegates callbacks) {
  return WithReward(std::move(callbacks), Doc::Fill(FreeCoinsMutation, {{"#ID", Id()}}));
}

engine::Task<std::optional<Reward>> Backend::AdsLadder(BackendDelegates callbacks, std::string adsId) {
  return WithReward(std::move(callbacks), Doc::Fill(AdsMutation, {{"#ID", Id()}, {"#adsId", Doc::Text(adsId)}}));
}

// The answer is a plain number and not a Profile, so the callback copies it into the profile by
// hand before announcing it. Capturing the record by reference holds because this frame awaits
// Send. On failure the result is -1.
engine::Task<int32_t> Backend::GetTimestamp(BackendDelegates callbacks) {
  IntWrapper record;
  const bool ok = co_await Send(TimestampQuery, callbacks, &record, [&record] {
    Profile::Instance().Timestamp = record.val;
    Profile::Instance().ProfileChanged();
  });
  co_return ok ? record.val : -1;
}

// Here desync follows a success and carries no message. After a failed request Send has already
// reported, so this call is skipped.
engine::Task<bool> Backend::ProfileDelete(BackendDelegates callbacks) {
  ProfileRequest request;
  std::string document = Doc::Fill(DeleteMutation, {{"#ID", Id()}});
  if (!co_await Send(std::move(document), callbacks, &request)) co_return false;
  // The profile is gone on the service: the game reloads and signs in afresh.
  co_await callbacks.desync(std::nullopt);
  co_return true;
}

// Missing or empty data returns false without a request, so false covers both nothing to send and
// a failed send.
engine::Task<bool> Backend::ProfileAttribution(BackendDelegates callbacks, std::optional<std::string> data) {
  if (!data || data->empty()) co_return false;
  bool ok = true;
  try {
    ProfileRequest request;
    const std::string document = Doc::Fill(AttributionMutation, {{"#ID", Id()}, {"#Data", Doc::StringLiteral(*data)}});
    co_await GraphQL::Request(document, callbacks, &request);
    Profile::Instance().ProfileChanged();
  } catch (...) {
    // Attribution is best effort: no desync or fatal dialog for it.
    ok = false;
  }
  co_return ok;
}

// The caller supplies the whole document template and only #ID is filled in; its root field needs
// the alias Profile for the answer to reach the live profile.
engine::Task<void> Backend::AdminProfileModify(BackendDelegates callbacks, std::string graphQlRequest) {
  std::exception_ptr failure;
  bool unauthorized = false;
  try {
    ProfileRequest request;
    const std::string document = Doc::Fill(graphQlRequest, {{"#ID", Id()}});
    co_await GraphQL::Request(document, callbacks, &request);
    Profile::Instance().ProfileChanged();
  } catch (const BackendUnauthorizedException&) {
    unauthorized = true;
  } catch (...) {
    failure = std::current_exception();
  }
  // An unauthorized answer asks for a login instead of raising the fatal dialog, which is why its
  // handler stands ahead of the catch-all. At most one of these two lines acts.
  if (unauthorized) co_await callbacks.message("Please log in");
  if (failure) co_await ReportFailure(failure, callbacks);
}

}  // namespace golf
