/*
 * Checks how the web configuration is read from JSON and how the shared service applies it.
 * LoadFromJObject turns a document into optional sections or throws, and Apply then replaces the
 * service's configuration and notifies subscribers. The service is a singleton, so what one test
 * applies is still there for the next.
 */
#include "model/golf_web_config_data.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "model/config_service.h"

namespace {
using golf::ConfigService;
using golf::GolfWebConfigData;
using golf::SettingType;
using nlohmann::json;

TEST(GolfWebConfigDataTest, ReadsSectionsAndNumbers) {
  // Courses are given by name, by a number in a string and by a plain number: "2" is Winterland
  // and 1 is DeathValley. Numeric fields also accept strings. The prize 2147483647 is the largest
  // signed 32-bit value, and the "Unknown" section does not stop the load.
  GolfWebConfigData config = GolfWebConfigData::LoadFromJObject(json::parse(R"({
    "Srv": [1, 2],
    "Courses": [{"Course": "DeathValley", "EntryFee": 100}, {"Course": "2", "EntryFee": "-5", "Prize": 2147483647},
                {"Course": 1, "EntryFee": 7}, {"Course": "DeathValley", "EntryFee": 300}],
    "Timers": {"AdsLadder": "3600"},
    "Unknown": {"x": 1}
  })"));
  ASSERT_TRUE(config.Settings && config.Timers);
  ASSERT_EQ(config.Settings->size(), 4u);
  EXPECT_EQ((*config.Settings)[0].Setting, SettingType::DeathValley);
  EXPECT_EQ((*config.Settings)[0].EntryFee, 100);
  // A missing number reads as 0.
  EXPECT_EQ((*config.Settings)[0].Prize, 0);
  EXPECT_EQ((*config.Settings)[1].Setting, SettingType::Winterland);
  EXPECT_EQ((*config.Settings)[1].EntryFee, -5);
  EXPECT_EQ((*config.Settings)[1].Prize, 2147483647);
  EXPECT_EQ((*config.Settings)[2].Setting, SettingType::DeathValley);
  // Duplicates stay, in document order.
  EXPECT_EQ((*config.Settings)[3].EntryFee, 300);
  EXPECT_EQ(config.Timers->AdsLadder, 3600);
  EXPECT_EQ(config.Timers->AdFreeCoins, 0);
  // A section absent from the document stays unset, which differs from an empty one.
  EXPECT_FALSE(config.AwardsByPlace);
  EXPECT_FALSE(config.RewardedAds);
}

TEST(GolfWebConfigDataTest, ReadsAwardsAndAds) {
  GolfWebConfigData config = GolfWebConfigData::LoadFromJObject(json::parse(R"({
    "AwardByPlace": [{"Place": 1, "PrizeShare": 50, "Cups": 3}, {"Place": 2}],
    "Ads": [{"AdsID": "AdFreeCoins", "Coins": 100}, {"AdsID": 7, "Gems": "2"}],
    "Srv": null
  })"));
  // Asserted first, since the checks below dereference both sections.
  ASSERT_TRUE(config.AwardsByPlace && config.RewardedAds);
  EXPECT_EQ((*config.AwardsByPlace)[0].PrizeShare, 50);
  EXPECT_EQ((*config.AwardsByPlace)[0].Cups, 3);
  EXPECT_EQ((*config.AwardsByPlace)[1].Place, 2);
  EXPECT_EQ((*config.AwardsByPlace)[1].Cups, 0);
  EXPECT_EQ((*config.RewardedAds)[0].Id, "AdFreeCoins");
  EXPECT_EQ((*config.RewardedAds)[0].Coins, 100);
  // A value of another JSON type gives its text form.
  EXPECT_EQ((*config.RewardedAds)[1].Id, "7");
  EXPECT_EQ((*config.RewardedAds)[1].Gems, 2);
  EXPECT_FALSE(config.Settings);
  EXPECT_FALSE(config.Timers);
}

TEST(GolfWebConfigDataTest, MalformedDocumentsFailWholeAndLeaveTheAppliedConfiguration) {
  ConfigService& service = ConfigService::Instance();
  // Sets a known valid configuration; the value 60 must survive each failed load below.
  service.Apply(GolfWebConfigData::LoadFromJObject(json::parse(R"({"Timers": {"AdsLadder": 60}})")));
  // Covers wrong container types, course names in the wrong case or unknown, a course number out
  // of range, missing required keys, fractions, and numbers just outside the signed 32-bit range,
  // such as 2147483648.
  for (const char* text : {
           R"([])",
           R"({"Courses": {"Course": "GreenPark"}})",
           R"({"Courses": [{"Course": "greenpark"}]})",
           R"({"Courses": [{"Course": "Moon"}]})",
           R"({"Courses": [{"Course": "5"}]})",
           R"({"Courses": [{"EntryFee": 5}]})",
           R"({"Courses": [{"Course": null}]})",
           R"({"Courses": [{"Course": "GreenPark", "EntryFee": 2.5}]})",
           R"({"Ads": [{"Coins": 1}]})",
           R"({"Ads": {"AdsID": "x"}})",
           R"({"AwardByPlace": [7]})",
           R"({"Timers": []})",
           R"({"Timers": {"AdsLadder": 2147483648}})",
           R"({"Timers": {"AdsLadder": -2147483649}})",
           // Beyond the signed 64-bit range: must not wrap into a small negative number.
           R"({"Timers": {"AdsLadder": 18446744073709551615}})",
           R"({"Timers": {"AdsLadder": "12x"}})",
           R"({"Timers": {"AdsLadder": "9999999999"}})",
       }) {
    try {
      // The argument is evaluated first, so a throwing load means Apply is never entered and the
      // old configuration remains.
      service.Apply(GolfWebConfigData::LoadFromJObject(json::parse(text)));
      ADD_FAILURE() << "loaded: " << text;
    } catch (const std::exception&) {
    }
    ASSERT_TRUE(service.Config() && service.Config()->Timers) << text;
    EXPECT_EQ(service.Config()->Timers->AdsLadder, 60) << text;
  }
}

TEST(ConfigServiceTest, ApplyReplacesWholeAndAnnounces) {
  ConfigService& service = ConfigService::Instance();
  int changes = 0;
  auto subscription = service.OnConfigChanged.Subscribe([&] { ++changes; });
  service.Apply(GolfWebConfigData::LoadFromJObject(json::parse(R"({"Courses": [{"Course": "GreenPark"}]})")));
  service.Apply(GolfWebConfigData::LoadFromJObject(json::parse(R"({"Timers": {"AdFreeCoins": 5}})")));
  // The callback refers to the local counter, so it must be removed before the test ends, because
  // the service lives on.
  subscription.Dispose();
  EXPECT_EQ(changes, 2);
  ASSERT_TRUE(service.Config());
  // The second document has no courses, and those of the first are gone: sections are not merged.
  EXPECT_FALSE(service.Config()->Settings);
  EXPECT_EQ(service.Config()->Timers->AdFreeCoins, 5);
}

}  // namespace
