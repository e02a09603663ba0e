/*
 * Checks how enum values turn into text and back, and how text is trimmed. Descriptions are meant
 * for display and parsing takes identifiers or numbers, so the two directions are not inverses.
 * The tables cover accepted and refused texts, and the round trip walks the enum's own entry list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/common_utils.h"
#include "common/game_mode.h"
#include "common/game_state.h"
#include "common/setting_type.h"

using namespace golf;

TEST(CommonUtilsTest, DescriptionIsDisplayNameElseIdentifierElseNumber) {
  EXPECT_EQ(CommonUtils::GetCustomDescription(SettingType::GreenPark), "Green Park");
  EXPECT_EQ(CommonUtils::GetCustomDescription(SettingType::DeathValley), "Death Valley");
  EXPECT_EQ(CommonUtils::GetCustomDescription(SettingType::Winterland), "Winterland");
  EXPECT_EQ(CommonUtils::GetCustomDescription(SettingType::ComingSoon), "Coming soon");
  EXPECT_EQ(CommonUtils::GetCustomDescription(GameMode::Race), "Race");
  EXPECT_EQ(CommonUtils::GetCustomDescription(GameState::WaitingForLevelSwitch), "WaitingForLevelSwitch");
  // No enumerator has the value 7, so neither a display name nor an identifier exists and the
  // number itself is returned.
  EXPECT_EQ(CommonUtils::GetCustomDescription(static_cast<SettingType>(7)), "7");
}

TEST(CommonUtilsTest, ParseEnumIgnoresCaseAndAcceptsListedNumbers) {
  struct Case {
    const char* text;
    SettingType expected;
  };
  // Digits are matched against enumerator values, not positions: "1000000" finds ComingSoon.
  for (const Case& c : std::vector<Case>{{"GreenPark", SettingType::GreenPark},
                                         {"greenpark", SettingType::GreenPark},
                                         {"DEATHVALLEY", SettingType::DeathValley},
                                         {"winterLand", SettingType::Winterland},
                                         {"comingsoon", SettingType::ComingSoon},
                                         {"2", SettingType::Winterland},
                                         {"1000000", SettingType::ComingSoon}}) {
    EXPECT_EQ(CommonUtils::ParseEnum<SettingType>(c.text), c.expected) << c.text;
  }
  EXPECT_EQ(CommonUtils::ParseEnum<GameMode>("race"), GameMode::Race);
}

TEST(CommonUtilsTest, ParseEnumRejectsWhatIsNotAnEnumerator) {
  // A description is not a name, a near miss is not a match, and numbers must be listed.
  for (const char* text : {"", "Green Park", "GreenPark ", "Green", "3", "-1", "Classic", "1.0"}) {
    // Written out instead of EXPECT_THROW because the message is checked too: it must name the
    // enum.
    try {
      CommonUtils::ParseEnum<SettingType>(text);
      ADD_FAILURE() << "parsed '" << text << "'";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find("SettingType"), std::string::npos) << e.what();
    }
  }
}

TEST(CommonUtilsTest, EveryNameParsesBackToItsEnumerator) {
  // Walking the entries means a newly listed enumerator is covered without touching this test.
  for (const auto& entry : EnumTraits<GameState>::entries) {
    EXPECT_EQ(CommonUtils::ParseEnum<GameState>(entry.name), entry.value);
  }
  for (const auto& entry : EnumTraits<SettingType>::entries) {
    EXPECT_EQ(CommonUtils::ParseEnum<SettingType>(entry.name), entry.value);
  }
}

TEST(CommonUtilsTest, TrimmedDropsWhiteSpaceAtBothEndsOnly) {
  const struct {
    const char* text;
    const char* trimmed;
  } cases[] = {
      {"", ""}, {" \t\r\n", ""}, {"1.4.2\n", "1.4.2"}, {"\r\n Ann Lee \t", "Ann Lee"}, {"a \n b", "a \n b"},
  };
  // Text of nothing but white space becomes empty, while the line break inside "a \n b" stays.
  for (const auto& c : cases) EXPECT_EQ(CommonUtils::Trimmed(c.text), c.trimmed) << '"' << c.text << '"';
}
