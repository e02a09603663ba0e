// The game's service client against the local game service, in one process over real TLS on
// loopback: whatever the two sides disagree on shows up here and nowhere else.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "match/backend_match_service.h"
#include "model/config_service.h"
#include "model/profile.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/secure_store.h"
#include "engine/core/settings.h"
#include "online/backend.h"
#include "online/backend_settings.h"
#include "online/credential.h"
#include "online/prefs_cache.h"
#include "online/route_data_helper.h"
#include "online/signing_date_time.h"
#include "service/service.h"
#include "tests/support/local_service_fixture.h"

namespace {

using golf::Backend;
using golf::Profile;
using nlohmann::json;
using namespace std::chrono_literals;

constexpr std::int64_t StartTime = 1700000000;  // the service's manual clock at the start of each test

// Each test gets a fresh service (data folder, identity pool, user pool, database) and a client in
// the state of a fresh install, with the device clock following the service clock.
class ServiceRoundtripTest : public golf::testing::LocalServiceTest {
 protected:
  static constexpr const char* CatalogueText = "{\"Balls\":[\"Speed\",\"Heavy\"]}";

  ServiceRoundtripTest() : LocalServiceTest({.startTime = StartTime, .catalogue = CatalogueText}) {
    changed = Profile::Instance().ProfileChanged.Subscribe([this] { ++profileChanges; });
  }

  ~ServiceRoundtripTest() override { changed.Dispose(); }

  // Every dialog is acknowledged at once and recorded.
  golf::BackendDelegates Callbacks() {
    return golf::BackendDelegates(
        [](std::string) -> engine::Task<bool> { co_return true; },
        [this](std::string m) -> engine::Task<void> {
          messages.push_back(m);
          co_return;
        },
        [this](std::optional<std::string> m) -> engine::Task<void> {
          desyncs.push_back(m);
          co_return;
        },
        [this](std::string m, std::string) -> engine::Task<void> {
          errors.push_back(m);
          co_return;
        },
        [this](std::string m) -> engine::Task<void> {
          updates.push_back(m);
          co_return;
        });
  }

  void LoginOrFail() {
    ASSERT_TRUE(Await(Backend::Login(Callbacks())));
    ASSERT_TRUE(errors.empty()) << errors.front();
  }

  void AdvanceService(std::chrono::seconds delta) { clock->Advance(delta); }
  void ExpectNoDialogs() {
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_TRUE(desyncs.empty());
    EXPECT_TRUE(updates.empty());
  }

  std::vector<std::string> messages, errors, updates;
  std::vector<std::optional<std::string>> desyncs;
  int profileChanges = 0;
  engine::Subscription changed;
};

TEST_F(ServiceRoundtripTest, GuestLoginFillsProfileAndConfiguration) {
  LoginOrFail();
  ExpectNoDialogs();

  Profile& p = Profile::Instance();
  EXPECT_FALSE(p.ID().empty());
  EXPECT_EQ(engine::Prefs::GetString("player_id"), p.ID());
  EXPECT_EQ(p.Coins, 1000);
  EXPECT_EQ(p.Gems, 10);
  EXPECT_EQ(p.Cups, 0);
  ASSERT_EQ(p.Clubs.size(), 3u);
  EXPECT_EQ(p.Clubs[0].ClubId, "Rain");
  EXPECT_EQ(p.Clubs[0].Level, 1);
  // Only the two selected settings the document asks for arrive, and they replace the map.
  EXPECT_EQ(p.SelectedClubs, (std::map<std::string, std::string>{{"GreenPark", "Rain"}, {"DeathValley", "Dune"}}));
  EXPECT_EQ(p.CurrentBall, "Speed");
  EXPECT_EQ(p.Timestamp, StartTime);
  EXPECT_EQ(p.FreeCoinsNext, StartTime);
  EXPECT_EQ(p.AdFirst, -1);

  const auto& config = golf::ConfigService::Instance().Config();
  ASSERT_TRUE(config && config->Settings && config->AwardsByPlace && config->RewardedAds && config->Timers);
  ASSERT_EQ(config->Settings->size(), 3u);
  EXPECT_EQ((*config->Settings)[1].EntryFee, 250);
  EXPECT_EQ((*config->Settings)[1].Prize, 750);
  EXPECT_EQ(config->Timers->AdsLadder, 86400);
  EXPECT_EQ(config->Timers->AdFreeCoins, 14400);

  EXPECT_EQ(golf::BackendSettings::AppsyncHost, service->Config().AppsyncHost());
  EXPECT_EQ(golf::BackendSettings::AppsyncRegion, service->Config().region);
  EXPECT_EQ(golf::BackendSettings::AppSyncIdForAnalytics, "development");

  // The next run of the game keeps its identity and so its profile.
  const std::string identity = engine::Prefs::GetString(golf::Credential::UnauthenticatedUserIdKey());
  const std::string profileId = p.ID();
  ASSERT_FALSE(identity.empty());
  golf::BackendSettings::Reset();
  golf::Credential::ResetState();
  LoginOrFail();
  EXPECT_EQ(engine::Prefs::GetString(golf::Credential::UnauthenticatedUserIdKey()), identity);
  EXPECT_EQ(p.ID(), profileId);
}

TEST_F(ServiceRoundtripTest, ClassicMatchTakesTheFeeAndMergesTheReward) {
  LoginOrFail();
  Profile& p = Profile::Instance();
  profileChanges = 0;

  ASSERT_TRUE(Await(Backend::ClassicStart(Callbacks(), "GreenPark")));
  EXPECT_EQ(p.Coins, 900);
  auto reward = Await(Backend::ClassicFinish(Callbacks(), "GreenPark", 2, 61234, std::nullopt));
  ExpectNoDialogs();
  ASSERT_TRUE(reward);
  EXPECT_EQ(reward->Coins, 150);  // half the prize of 300 for second place
  EXPECT_EQ(reward->Cups, 20);
  EXPECT_EQ(reward->Gems, 0);
  EXPECT_EQ(p.Coins, 1050);
  EXPECT_EQ(p.Cups, 20);
  EXPECT_EQ(p.Gems, 10);
  EXPECT_EQ(profileChanges, 2);

  // The match is closed: a second finish is refused and becomes the fatal dialog, not a reward.
  EXPECT_FALSE(Await(Backend::ClassicFinish(Callbacks(), "GreenPark", 1, 1000, std::string("replay"))));
  EXPECT_EQ(errors, (std::vector<std::string>{"ConditionalCheckFailedException"}));
  EXPECT_EQ(p.Coins, 1050);

  // A race on the same course with a replay text that needs escaping.
  errors.clear();
  ASSERT_TRUE(Await(Backend::RaceStart(Callbacks(), "GreenPark")));
  reward = Await(Backend::RaceFinish(Callbacks(), "GreenPark", 1, 45000, std::string("frames \"1\" \\ `2`")));
  ExpectNoDialogs();
  ASSERT_TRUE(reward);
  EXPECT_EQ(reward->Coins, 300);
  EXPECT_EQ(p.Coins, 1250);
  EXPECT_EQ(p.Cups, 50);
}

TEST_F(ServiceRoundtripTest, TheMatchReportsItsStartAndItsPlaceThroughTheGameApi) {
  LoginOrFail();
  Profile& p = Profile::Instance();
  golf::BackendMatchService match(Callbacks());
  for (golf::GameMode mode : {golf::GameMode::Classic, golf::GameMode::Race}) {
    const int coins = p.Coins;
    ASSERT_TRUE(Await(match.MatchStart(mode, "GreenPark")));
    EXPECT_EQ(p.Coins, coins - 100);
    auto reward = Await(match.MatchFinish(mode, "GreenPark", 2));
    ExpectNoDialogs();
    ASSERT_TRUE(reward);
    EXPECT_EQ(reward->Coins, 150);  // the second place's share of the prize
    EXPECT_EQ(p.Coins, coins - 100 + 150);
  }
}

TEST_F(ServiceRoundtripTest, StartWithTooFewCoinsEndsInTheFailureCallback) {
  LoginOrFail();
  Profile& p = Profile::Instance();
  ASSERT_TRUE(Await(Backend::ClassicStart(Callbacks(), "Winterland")));
  ASSERT_TRUE(Await(Backend::ClassicStart(Callbacks(), "Winterland")));
  EXPECT_EQ(p.Coins, 0);
  EXPECT_FALSE(Await(Backend::ClassicStart(Callbacks(), "Winterland")));
  EXPECT_EQ(errors, (std::vector<std::string>{"ConditionalCheckFailedException"}));
  EXPECT_TRUE(desyncs.empty());
  EXPECT_EQ(p.Coins, 0);
}

TEST_F(ServiceRoundtripTest, SelectionsReachTheServiceAndComeBack) {
  LoginOrFail();
  Profile& p = Profile::Instance();
  // The bag screen fires these together, while no grant is cached. Each club answer carries the
  // whole map, so they must reach the service and come back in the order they were made.
  golf::Credential::ResetState();
  auto greenPark = Backend::ChangeClub(Callbacks(), "Frost", "GreenPark");
  auto deathValley = Backend::ChangeClub(Callbacks(), "Rain", "DeathValley");
  auto ball = Backend::ChangeBall(Callbacks(), "Heavy");
  EXPECT_TRUE(Await(std::move(greenPark)));
  EXPECT_TRUE(Await(std::move(deathValley)));
  Await(std::move(ball));
  EXPECT_EQ(p.SelectedClubs, (std::map<std::string, std::string>{{"GreenPark", "Frost"}, {"DeathValley", "Rain"}}));
  EXPECT_EQ(p.CurrentBall, "Heavy");
  Await(Backend::ChangeTrail(Callbacks(), "Fire"));
  EXPECT_EQ(p.CurrentTrail, "Fire");
  ExpectNoDialogs();
  // A club the player does not own is the service's refusal.
  EXPECT_FALSE(Await(Backend::ChangeClub(Callbacks(), "Golden", "GreenPark")));
  EXPECT_EQ(errors, (std::vector<std::string>{"ConditionalCheckFailedException"}));
}

// Texts with quotes and backslashes survive both escapings (the string literal and the body).
TEST_F(ServiceRoundtripTest, AttributionRoundTripsAndDeleteStartsAFreshProfile) {
  LoginOrFail();
  Profile& p = Profile::Instance();
  const std::string attribution = R"({"media_source":"ad \"net\"","path":"a\\b"})";
  EXPECT_TRUE(Await(Backend::ProfileAttribution(Callbacks(), attribution)));
  EXPECT_EQ(p.Attribution, attribution);

  const std::string oldProfile = p.ID();
  ASSERT_TRUE(Await(Backend::ClassicStart(Callbacks(), "GreenPark")));
  EXPECT_TRUE(Await(Backend::ProfileDelete(Callbacks())));
  EXPECT_EQ(desyncs, (std::vector<std::optional<std::string>>{std::nullopt}));
  // The reload signs the same identity in again, which gets a new profile.
  desyncs.clear();
  LoginOrFail();
  ExpectNoDialogs();
  EXPECT_NE(p.ID(), oldProfile);
  EXPECT_EQ(p.Coins, 1000);
}

TEST_F(ServiceRoundtripTest, FreeCoinsOncePerPeriod) {
  LoginOrFail();
  Profile& p = Profile::Instance();
  auto reward = Await(Backend::FreeCoins(Callbacks()));
  ASSERT_TRUE(reward);
  EXPECT_EQ(reward->Coins, 100);
  EXPECT_EQ(p.Coins, 1100);
  EXPECT_EQ(p.FreeCoinsNext, StartTime + 14400);
  EXPECT_EQ(p.Timestamp, StartTime);

  AdvanceService(14399s);
  EXPECT_FALSE(Await(Backend::FreeCoins(Callbacks())));
  EXPECT_EQ(errors, (std::vector<std::string>{"ConditionalCheckFailedException"}));
  EXPECT_EQ(p.Coins, 1100);

  AdvanceService(1s);
  errors.clear();
  reward = Await(Backend::FreeCoins(Callbacks()));
  ExpectNoDialogs();
  ASSERT_TRUE(reward);
  EXPECT_EQ(p.Coins, 1200);
  EXPECT_EQ(p.FreeCoinsNext, StartTime + 2 * 14400);
  EXPECT_EQ(Await(Backend::GetTimestamp(Callbacks())), StartTime + 14400);
  EXPECT_EQ(p.Timestamp, StartTime + 14400);
}

TEST_F(ServiceRoundtripTest, AdsLadderInOrderOncePerPeriod) {
  LoginOrFail();
  Profile& p = Profile::Instance();
  const int32_t period = static_cast<int32_t>(StartTime / 86400);
  struct Step {
    const char* adsId;
    bool granted;
    int coins, gems;
  };
  // Ad n only after ad n-1 in the same period, each once.
  const Step steps[] = {{"RewardedVideo_2", false, 0, 0}, {"RewardedVideo_1", true, 50, 0},
                        {"RewardedVideo_1", false, 0, 0}, {"RewardedVideo_2", true, 100, 0},
                        {"RewardedVideo_4", false, 0, 0}, {"RewardedVideo_3", true, 0, 2},
                        {"RewardedVideo_4", true, 0, 5}};
  int coins = p.Coins, gems = p.Gems;
  for (const Step& step : steps) {
    errors.clear();
    auto reward = Await(Backend::AdsLadder(Callbacks(), step.adsId));
    ASSERT_EQ(reward.has_value(), step.granted) << step.adsId;
    if (!step.granted) {
      EXPECT_EQ(errors, (std::vector<std::string>{"ConditionalCheckFailedException"})) << step.adsId;
      continue;
    }
    EXPECT_EQ(reward->Coins, step.coins) << step.adsId;
    EXPECT_EQ(reward->Gems, step.gems) << step.adsId;
    coins += step.coins;
    gems += step.gems;
    EXPECT_EQ(p.Coins, coins);
    EXPECT_EQ(p.Gems, gems);
  }
  EXPECT_EQ(p.AdFirst, period);
  EXPECT_EQ(p.AdFourth, period);

  // The next period opens the ladder again.
  AdvanceService(std::chrono::seconds(86400 - StartTime % 86400));
  errors.clear();
  ASSERT_TRUE(Await(Backend::AdsLadder(Callbacks(), "RewardedVideo_1")));
  EXPECT_EQ(p.AdFirst, period + 1);
  EXPECT_EQ(p.AdSecond, period);
  ExpectNoDialogs();
}

TEST_F(ServiceRoundtripTest, ModeratorSignsInWithSrpAndEditsTheProfile) {
  const std::string password = "Correct-Horse-7";
  ASSERT_TRUE(service->AddModerator("moderator", password));
  // A day of the month below 10 has no leading zero in the claim's time stamp.
  clock->SetSeconds(1583222709);  // Tue Mar 3 08:05:09 UTC 2020

  // A guest may not run the moderator edit.
  LoginOrFail();
  const std::string guestProfile = Profile::Instance().ID();
  const char* edit = "mutation { Profile: admin_profile_modify(ID: `#ID`, Profile: {Coins: 4321}) { Coins } }";
  Await(Backend::AdminProfileModify(Callbacks(), edit));
  EXPECT_EQ(messages, (std::vector<std::string>{"Please log in"}));
  EXPECT_EQ(Profile::Instance().Coins, 1000);

  // The debug panel stores the account and reloads the game, which signs in again.
  messages.clear();
  engine::Prefs::SetString("QuenbyLogin", "moderator");
  engine::SecureStore::Set("QuenbyPass", password);
  engine::ScopedLogCapture log;
  LoginOrFail();
  ExpectNoDialogs();
  EXPECT_TRUE(log->Contains("Clear unauth credentials"));
  EXPECT_NE(Profile::Instance().ID(), guestProfile);
  const std::string moderatorIdentity = engine::Prefs::GetString(golf::Credential::AuthenticatedUserIdKey());
  EXPECT_FALSE(moderatorIdentity.empty());
  EXPECT_NE(moderatorIdentity, engine::Prefs::GetString(golf::Credential::UnauthenticatedUserIdKey()));

  Await(Backend::AdminProfileModify(Callbacks(), edit));
  ExpectNoDialogs();
  EXPECT_EQ(Profile::Instance().Coins, 4321);

  // Neither side logged the password, the app client secret or the session keys.
  const auto grant = Await(golf::Credential::GetCredentialsTask());
  EXPECT_TRUE(grant.Authenticated);
  for (const std::string& secret :
       {password, engine::Settings::GetString("cognitoModeratorAppClientSecret"), grant.SecretKey, grant.Token}) {
    for (const auto& entry : log->Entries()) {
      EXPECT_EQ(entry.message.find(secret), std::string::npos) << entry.message;
    }
  }
}

TEST_F(ServiceRoundtripTest, WrongModeratorPasswordFallsBackToGuest) {
  ASSERT_TRUE(service->AddModerator("moderator", "Correct-Horse-7"));
  engine::Prefs::SetString("QuenbyLogin", "moderator");
  engine::SecureStore::Set("QuenbyPass", "wrong-password");
  EXPECT_FALSE(Await(Backend::Login(Callbacks())));
  ASSERT_EQ(desyncs.size(), 1u);
  EXPECT_TRUE(errors.empty());
  EXPECT_FALSE(engine::SecureStore::Get("QuenbyPass"));
  EXPECT_EQ(engine::Prefs::GetString("QuenbyLogin"), "moderator");

  // The reload signs in as a guest.
  desyncs.clear();
  LoginOrFail();
  ExpectNoDialogs();
  EXPECT_FALSE(Await(golf::Credential::GetCredentialsTask()).Authenticated);
}

// A device clock an hour off is refused by the service; the client takes the service's network
// time and signs again without bothering the player.
TEST_F(ServiceRoundtripTest, ClockSkewIsCorrectedFromTheNetworkTime) {
  for (auto offset : {std::chrono::milliseconds(1h), std::chrono::milliseconds(-1h)}) {
    SCOPED_TRACE(offset.count());
    golf::BackendSettings::Reset();
    golf::Credential::ResetState();
    golf::SigningDateTime::SetCorrection(0ms);
    deviceOffset = offset;
    engine::ScopedLogCapture log;
    LoginOrFail();
    ExpectNoDialogs();
    EXPECT_EQ(golf::SigningDateTime::Correction(), -offset);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "AWS request signing time correction is "));
    EXPECT_EQ(Await(Backend::GetTimestamp(Callbacks())), StartTime);
  }
}

TEST_F(ServiceRoundtripTest, DeletedIdentityDesyncsAndTheReloadStartsAFreshPlayer) {
  LoginOrFail();
  const std::string identity = engine::Prefs::GetString(golf::Credential::UnauthenticatedUserIdKey());
  const std::string oldProfile = Profile::Instance().ID();
  ASSERT_TRUE(service->DeleteIdentity(identity));

  // The cached grant runs out; the next fetch finds the identity gone.
  AdvanceService(3600s);
  EXPECT_EQ(Await(Backend::GetTimestamp(Callbacks())), -1);
  EXPECT_EQ(desyncs, (std::vector<std::optional<std::string>>{"Cognito user has been deleted. Clear user identifier."}));
  EXPECT_TRUE(engine::Prefs::GetString(golf::Credential::UnauthenticatedUserIdKey()).empty());

  desyncs.clear();
  LoginOrFail();
  ExpectNoDialogs();
  EXPECT_NE(engine::Prefs::GetString(golf::Credential::UnauthenticatedUserIdKey()), identity);
  EXPECT_NE(Profile::Instance().ID(), oldProfile);
  EXPECT_EQ(Profile::Instance().Coins, 1000);
}

TEST_F(ServiceRoundtripTest, DataFilesAreDownloadedOnlyWhenTheirETagChanges) {
  LoginOrFail();
  auto [downloaded, text] = Await(golf::RouteDataHelper::LoadOrDownloadData("catalogue.json", Callbacks()));
  EXPECT_TRUE(downloaded);
  EXPECT_EQ(text, CatalogueText);
  EXPECT_EQ(engine::Prefs::GetString(std::string(golf::PrefsCache::PREFS_KEY_NAME) + "catalogue.json"), CatalogueText);
  EXPECT_FALSE(Await(golf::RouteDataHelper::LoadOrDownloadData("catalogue.json", Callbacks())).first);

  // After a restart only the stored text is known: its MD5 must match the service's ETag.
  golf::PrefsCache::Instance().ClearAllUsed();
  engine::Prefs::SetString(std::string(golf::PrefsCache::PREFS_KEY_NAME) + "catalogue.json", CatalogueText);
  auto again = Await(golf::RouteDataHelper::LoadOrDownloadData("catalogue.json", Callbacks()));
  EXPECT_FALSE(again.first);
  EXPECT_EQ(again.second, CatalogueText);

  // A changed file is fetched again.
  std::ofstream(dataDir / "files" / "catalogue.json") << "{\"Balls\":[]}";
  again = Await(golf::RouteDataHelper::LoadOrDownloadData("catalogue.json", Callbacks()));
  EXPECT_TRUE(again.first);
  EXPECT_EQ(again.second, "{\"Balls\":[]}");
  ExpectNoDialogs();
}

// A withdrawn route configuration (HTTP 403) means an outdated build: the update dialog, then a
// new attempt, which here finds the configuration of a newer build.
TEST_F(ServiceRoundtripTest, WithdrawnRouteConfigurationAsksForAnUpdate) {
  std::ofstream(spareDir.path / "service.json")
      << json{{"identityPoolId", "local-1:00000000-0000-4000-8000-000000000001"},
              {"userPoolId", "local-1_GolfMods"},
              {"withdrawnRoutes", {"development"}}}
             .dump();
  golf::service::ServiceOptions options;
  options.dataDir = spareDir.path;
  options.clock = clock;
  options.sntpPort = -1;
  spare = std::make_unique<golf::service::Service>(options);
  spare->Start();
  engine::Settings::Set("ServiceEndpointOverride", spare->Address() + ":" + std::to_string(spare->Port()));
  engine::Settings::Set("TrustedCertificatePath", spare->CertificatePath().string());

  auto callbacks = Callbacks();
  callbacks.updateMessage = [this](std::string m) -> engine::Task<void> {
    updates.push_back(m);
    golf::BackendSettings::InitConfigUrl(engine::Settings::GetString("StoreRouteConfigUrl"));
    co_return;
  };
  EXPECT_TRUE(Await(Backend::Login(callbacks)));
  EXPECT_EQ(updates, (std::vector<std::string>{"You need to update the game"}));
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(golf::BackendSettings::CognitoIdentityPoolId, spare->Config().identityPoolId);
  EXPECT_EQ(Profile::Instance().Coins, 1000);
}

// The development build reaches the local service by its host names; only the per-run values
// (address, certificate, the generated secret, the time server) come from the running service.
TEST_F(ServiceRoundtripTest, DevelopmentSettingsNameTheLocalService) {
  const json development = json::parse(std::ifstream(std::string(GOLF_SETTINGS_SOURCE_DIR) + "/development.json"));
  const json served = json::parse(service->ClientSettingsJson());
  for (const char* key : {"DevelopmentRouteConfigUrl", "StoreRouteConfigUrl", "CognitoIdentityEndpoint",
                          "CognitoUserPoolEndpoint", "CognitoUserPoolProviderName", "cognitoModeratorUserPoolId",
                          "cognitoModeratorAppClientId"}) {
    EXPECT_EQ(development.at(key), served.at(key)) << key;
  }
}

}  // namespace
