/*
 * Runs the analytics service over senders backed by simulated SDKs and reads back what they
 * logged. An event passes from the service to its senders in the order they were added, from each
 * sender to its SDK, and ends as a JSON line in a log the SDKs share. That order is therefore the
 * order of the lines: engine, social, attribution. The social SDK logs no events until it is
 * initialised, so the number of lines for an event depends on whether Init has run and succeeded.
 */
#include "economy/analytics_service.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "economy/attribution_analytics.h"
#include "economy/attribution_tracker_callbacks.h"
#include "economy/engine_analytics.h"
#include "economy/social_analytics.h"
#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/platform/simulated_attribution_sdk.h"
#include "engine/platform/simulated_engine_analytics.h"
#include "engine/platform/simulated_social_sdk.h"
#include "model/profile.h"
#include "online/backend_settings.h"

namespace {
using golf::AnalyticsService;
using nlohmann::json;

golf::BackendDelegates NoDialogs() {
  return golf::BackendDelegates([](std::string) -> engine::Task<bool> { co_return false; },
                                [](std::string) -> engine::Task<void> { co_return; },
                                [](std::optional<std::string>) -> engine::Task<void> { co_return; },
                                [](std::string, std::string) -> engine::Task<void> { co_return; },
                                [](std::string) -> engine::Task<void> { co_return; });
}

// Keeps the service and the three SDKs from the latest Service call, so that a test can make an
// SDK fail or ask what it received.
class AnalyticsServiceTest : public ::testing::Test {
 protected:
  AnalyticsServiceTest() {
    // Comes before the writes below, so that they land in a store held in memory and each test
    // starts without keys from another.
    engine::Prefs::Use(engine::CreateMemoryPrefs());
    // The install's conversion data went out in an earlier run: no report to the game service here.
    engine::Prefs::SetInt(engine::SimulatedAttributionSdk::DeliveredKey, 1);
    // The tests expect these two values back as the Player and Api parameters, and the player's ID
    // also as the attribution SDK's customer user ID.
    golf::Profile::Instance().SetID("player-7");
    golf::BackendSettings::AppSyncIdForAnalytics = "api-42";
  }
  // A test that created no folder is fine here, as remove_all does nothing for a missing path.
  ~AnalyticsServiceTest() override { std::filesystem::remove_all(dir); }

  // The service over the desktop SDKs, all writing to the log at `logPath`.
  AnalyticsService& Service(const std::string& logPath) {
    // One log object serves all three SDKs, so their lines land in one file in the order of
    // sending.
    auto log = std::make_shared<engine::AnalyticsLog>(logPath);
    engineSdk = std::make_shared<engine::SimulatedEngineAnalytics>(log);
    social = std::make_shared<engine::SimulatedSocialSdk>(log);
    attribution = std::make_shared<engine::SimulatedAttributionSdk>(log);
    std::vector<std::unique_ptr<golf::IAnalyticsEventSender>> senders;
    senders.push_back(std::make_unique<golf::EngineAnalytics>(engineSdk));
    senders.push_back(std::make_unique<golf::SocialAnalytics>(social));
    senders.push_back(std::make_unique<golf::AttributionAnalytics>(attribution, NoDialogs()));
    // A second call replaces the service and destroys the earlier one, so a reference from the
    // first call must not be used after it.
    service = std::make_unique<AnalyticsService>(std::move(senders));
    return *service;
  }
  // Reads the file afresh at each call and keeps the lines of one kind, as the log may hold others
  // besides events. It looks in `dir` whatever path was given to Service, and a missing file gives
  // an empty list.
  std::vector<json> Lines(const std::string& kind = "event") const {
    std::vector<json> out;
    std::ifstream in(dir / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
      json j = json::parse(line);
      if (j["kind"] == kind) out.push_back(j);
    }
    return out;
  }

  engine::HeadlessRunner runner;
  engine::ScopedLogCapture log;
  // The process ID keeps test processes that run at the same time out of each other's folder.
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("golf-analytics-" + std::to_string(::getpid()));
  // Built from `dir`, so it has to be declared after it.
  std::string logPath = (dir / "analytics.jsonl").string();
  std::shared_ptr<engine::SimulatedEngineAnalytics> engineSdk;
  std::shared_ptr<engine::SimulatedSocialSdk> social;
  std::shared_ptr<engine::SimulatedAttributionSdk> attribution;
  std::unique_ptr<AnalyticsService> service;
};

TEST_F(AnalyticsServiceTest, MatchFinishReachesEveryProviderWithTheCommonParameters) {
  AnalyticsService& analytics = Service(logPath);
  analytics.Init();
  // As the match reports it.
  golf::IMatchAnalytics& match = analytics;
  match.MatchFinished(golf::GameMode::Race, golf::SettingType::DeathValley, 2, 7, "12.5");

  const auto lines = Lines();
  // Stops the test here if lines are missing, since the indexing below relies on all three.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["sdk"], "engine");
  EXPECT_EQ(lines[1]["sdk"], "social");
  EXPECT_EQ(lines[2]["sdk"], "attribution");
  for (const json& line : lines) {
    EXPECT_EQ(line["name"], "match_finish");
    const json& p = line["params"];
    EXPECT_EQ(p["Player"], "player-7");
    EXPECT_EQ(p["GameVersion"], engine::Application::version());
    EXPECT_EQ(p["Api"], "api-42");
    EXPECT_TRUE(p.contains("TimeSinceStartSec"));
    EXPECT_EQ(p["GameMode"], "Race");
    EXPECT_EQ(p["Setting"], "DeathValley");
    EXPECT_EQ(p["Place"], "2");
    EXPECT_EQ(p["Turns"], "7");
    EXPECT_EQ(p["Time"], "12.5");
    // Four common parameters (Player, GameVersion, Api, TimeSinceStartSec) and five of the event's
    // own make nine, so an unexpected extra one fails too.
    EXPECT_EQ(p.size(), 9u);
  }
  // The engine keeps numbers as numbers; the attribution SDK takes texts only.
  EXPECT_TRUE(lines[0]["params"]["TimeSinceStartSec"].is_number());
  EXPECT_TRUE(lines[2]["params"]["TimeSinceStartSec"].is_string());
  EXPECT_TRUE(log->Contains("AnalyticsService.CustomEvent : match_finish. Sending in SocialAnalytics"));
}

TEST_F(AnalyticsServiceTest, MatchStartAndHoleFinishCarryTheirOwnParameters) {
  golf::IMatchAnalytics& match = Service(logPath);
  match.MatchStarted(golf::GameMode::Classic, golf::SettingType::Winterland);
  match.LevelFinished(golf::GameMode::Classic, golf::SettingType::Winterland, "Ice Steps", 3, "41.25");
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 4u);  // engine and attribution; the social SDK is not initialised yet
  EXPECT_EQ(lines[0]["name"], "match_start");
  EXPECT_EQ(lines[0]["params"]["GameMode"], "Classic");
  EXPECT_EQ(lines[0]["params"]["Setting"], "Winterland");
  // Each event takes two lines here: 0 and 1 are match_start, so 2 is the engine's line for
  // level_finish.
  EXPECT_EQ(lines[2]["name"], "level_finish");
  EXPECT_EQ(lines[2]["params"]["LevelName"], "Ice Steps");
  EXPECT_EQ(lines[2]["params"]["Turns"], "3");
  EXPECT_EQ(lines[2]["params"]["Time"], "41.25");
}

TEST_F(AnalyticsServiceTest, NotificationOpeningIsSentOnce) {
  AnalyticsService& analytics = Service(logPath);
  engine::Prefs::SetString(AnalyticsService::NotificationDayKey, "3");
  analytics.Init();
  analytics.SendSheduledEvents();
  const auto lines = Lines();
  // One event from three providers makes three lines; sending it twice would make six.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["name"], "app_openedFromNotification");
  EXPECT_EQ(lines[0]["params"]["OpenedFromNotification_day"], "3");
  // With the stored day gone, a later call has no opening left to report.
  EXPECT_FALSE(engine::Prefs::HasKey(AnalyticsService::NotificationDayKey));
  EXPECT_TRUE(log->Contains("AppOpenedFromNotification day 3"));
}

TEST_F(AnalyticsServiceTest, ASecondInitDoesNotInitialiseTheSdksAgain) {
  AnalyticsService& analytics = Service(logPath);
  analytics.Init();
  analytics.Init();
  EXPECT_EQ(social->initCount(), 1);
  EXPECT_EQ(social->activationCount(), 1);
  EXPECT_EQ(attribution->initCount(), 1);
  EXPECT_EQ(attribution->customerUserId(), "player-7");
  EXPECT_EQ(attribution->appId(), engine::Application::identifier());
  // A second Init that set up the attribution callbacks again would leave two of these objects.
  EXPECT_EQ(engine::FindObjectsOfType<golf::AttributionTrackerCallbacks>().size(), 1u);
  // Showing the game again reports the activation once more.
  social->SimulateGameShown(false);
  // Hiding and showing together add one activation, from 1 to 2.
  social->SimulateGameShown(true);
  EXPECT_EQ(social->activationCount(), 2);
}

TEST_F(AnalyticsServiceTest, EventsBeforeInitSkipTheUninitialisedSocialSdk) {
  AnalyticsService& analytics = Service(logPath);
  analytics.ClubChanged();
  const auto lines = Lines();
  // The skipped SDK leaves no gap, so the attribution line moves up from index 2 to index 1.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["sdk"], "engine");
  EXPECT_EQ(lines[1]["sdk"], "attribution");
  EXPECT_EQ(lines[1]["name"], "club_changed");
}

TEST_F(AnalyticsServiceTest, FailuresStayWithTheProviders) {
  AnalyticsService& analytics = Service(logPath);
  // Has to be set before Init, which is where the social SDK fails.
  social->SetInitFails(true);
  analytics.Init();
  EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "Failed to initialize the social SDK"));
  engineSdk->SetResult(engine::AnalyticsResult::TooManyRequests);
  analytics.BallChanged();
  EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "Analytics event ball_changed was not sent: TooManyRequests"));
  const auto lines = Lines();
  // The social SDK never came up and the engine's SDK refused the event, so only the attribution
  // line remains.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["sdk"], "attribution");
}

TEST_F(AnalyticsServiceTest, ABrokenOrFullLogWarnsOnceAndPlayGoesOn) {
  std::filesystem::create_directories(dir);
  // A plain file stands where the first log path needs a folder, so no log can be created beneath
  // it. The temporary stream closes at the end of the statement.
  std::ofstream(dir / "file") << "x";
  // The two paths fail at different points: the first cannot be opened, while /dev/full, a Linux
  // device, opens normally and refuses each write as a full disk would.
  for (const std::string& path : {(dir / "file" / "analytics.jsonl").string(), std::string("/dev/full")}) {
    // One capture spans both rounds; clearing it lets each round count its own warning.
    log->Clear();
    AnalyticsService& analytics = Service(path);
    analytics.Init();
    for (int i = 0; i < 5; ++i) analytics.MatchStarted(golf::GameMode::Classic, "GreenPark");
    // Five events go to several SDKs, yet the shared log warns a single time.
    EXPECT_EQ(log->Count(engine::LogLevel::Warning), 1u) << path;
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "The analytics log " + path + " cannot be written")) << path;
  }
}

TEST_F(AnalyticsServiceTest, AProviderErrorStopsTheLaterOnesAndReachesTheCaller) {
  // Only sending throws; Init is there because the interface asks for it.
  struct Throwing : golf::IAnalyticsEventSender {
    void Init() override {}
    void CustomEvent(const std::string&, const engine::AnalyticsParams&) override { throw std::runtime_error("down"); }
  };
  // Hides the fixture's `log`, which captures messages; this one is the analytics file that Lines
  // reads.
  auto log = std::make_shared<engine::AnalyticsLog>(logPath);
  std::vector<std::unique_ptr<golf::IAnalyticsEventSender>> senders;
  senders.push_back(std::make_unique<Throwing>());
  // Placed behind the throwing sender, so a line in the file would mean the event had got past the
  // exception. This sender needs no Init to log an event, so the empty file comes from the throw.
  senders.push_back(std::make_unique<golf::EngineAnalytics>(std::make_shared<engine::SimulatedEngineAnalytics>(log)));
  AnalyticsService analytics(std::move(senders));
  EXPECT_THROW(analytics.AdWatched("AdFreeCoins"), std::runtime_error);
  EXPECT_TRUE(Lines().empty());
}

}  // namespace

namespace {
// The log on a full disk: the match's events still go to every provider, nothing reaches the
// caller, and the log says once that they are not kept.
TEST_F(AnalyticsServiceTest, AFullDiskForTheLogKeepsNoEventsButStopsNothing) {
  AnalyticsService& analytics = Service("/dev/full");
  golf::IMatchAnalytics& match = analytics;
  // The block is checked as a whole: an exception from any call in it fails the test.
  EXPECT_NO_THROW({
    analytics.Init();
    match.MatchStarted(golf::GameMode::Classic, golf::SettingType::GreenPark);
    match.LevelFinished(golf::GameMode::Classic, golf::SettingType::GreenPark, "Meadow", 2, "4.5");
    match.MatchFinished(golf::GameMode::Classic, golf::SettingType::GreenPark, 1, 6, "13.5");
    analytics.AdWatched("AdFreeCoins");
  });
  // This is the system's own text for a full disk, passed on in the warning.
  EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "No space left on device"));
  // The match_finish event comes after the log has already failed, so this message shows that the
  // service still hands events to its senders.
  EXPECT_TRUE(log->Contains("AnalyticsService.CustomEvent : match_finish. Sending in "));
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 0u);
}
}  // namespace
