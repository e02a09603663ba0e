#include "model/golf_web_config_data.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {
using golf::GolfWebConfigData;
using nlohmann::json;

TEST(GolfWebConfigDataTest, ReadsSectionsAndNumbers) {
  GolfWebConfigData config = GolfWebConfigData::LoadFromJObject(json::parse(R"({
    "Srv": [1, 2],
    "Courses": [{"Course": "DeathValley", "EntryFee": 100}, {"Course": "2", "EntryFee": "-5", "Prize": 2147483647}],
    "Timers": {"AdsLadder": "3600"}
  })"));
  ASSERT_TRUE(config.Settings && config.Timers);
  ASSERT_EQ(config.Settings->size(), 2u);
  EXPECT_EQ((*config.Settings)[0].Setting, golf::SettingType::DeathValley);
  EXPECT_EQ((*config.Settings)[0].Prize, 0);
  EXPECT_EQ((*config.Settings)[1].Setting, golf::SettingType::Winterland);
  EXPECT_EQ((*config.Settings)[1].EntryFee, -5);
  EXPECT_EQ((*config.Settings)[1].Prize, 2147483647);
  EXPECT_EQ(config.Timers->AdsLadder, 3600);
  EXPECT_FALSE(config.AwardsByPlace);
  EXPECT_FALSE(config.RewardedAds);
}

TEST(GolfWebConfigDataTest, MalformedDocumentsFailWhole) {
  for (const char* text : {
           R"({"Courses": {"Course": "GreenPark"}})",
           R"({"Courses": [{"Course": "greenpark"}]})",
           R"({"Ads": [{"Coins": 1}]})",
           R"({"AwardByPlace": [7]})",
           R"({"Timers": {"AdsLadder": 2147483648}})",
           R"({"Timers": {"AdsLadder": -2147483649}})",
           // Beyond the signed 64-bit range: must not wrap into a small negative number.
           R"({"Timers": {"AdsLadder": 18446744073709551615}})",
           R"({"Timers": {"AdsLadder": "12x"}})",
       }) {
    EXPECT_ANY_THROW(GolfWebConfigData::LoadFromJObject(json::parse(text))) << text;
  }
}

}  // namespace
