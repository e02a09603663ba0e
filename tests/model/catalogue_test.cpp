/*
 * Checks the catalogue data: the texts and localization terms of enum values, the contents of
 * newly created lists, and lookups in them. Descriptions are the link between enums and terms, as
 * a term table is searched by description. The list tests rely on a new list not being empty.
 */
#include <gtest/gtest.h>

#include "common/common_utils.h"
#include "engine/ui/sprite.h"
#include "model/ball_list.h"
#include "model/club_list.h"
#include "model/level_list.h"
#include "model/localization_data.h"
#include "model/player_avatar_list.h"
#include "model/win_lose_congratulations.h"

namespace {
using namespace golf;

TEST(CatalogueTest, DescriptionsLeadToTerms) {
  struct Case {
    std::string description;
    // Held by reference, so the cases use the real tables without copying them.
    const LocalizationData::Terms& table;
    std::string term;
  };
  const Case cases[] = {
      {CommonUtils::GetCustomDescription(SettingType::GreenPark), LocalizationData::SettingTerms, "General/Green Park"},
      {CommonUtils::GetCustomDescription(SettingType::DeathValley), LocalizationData::SettingTerms, "General/Death Valley"},
      {CommonUtils::GetCustomDescription(SettingType::Winterland), LocalizationData::SettingTerms, "General/Winterland"},
      {CommonUtils::GetCustomDescription(SettingType::ComingSoon), LocalizationData::SettingTerms, ""},
      {CommonUtils::GetCustomDescription(BallSection::Balls), LocalizationData::BallSectionTerms, "MainMenu/Balls"},
      {CommonUtils::GetCustomDescription(BallSection::HoleEffects), LocalizationData::BallSectionTerms,
       "MainMenu/HoleEffects"},
      {CommonUtils::GetCustomDescription(WinLoseCongratulations::Fantastic), LocalizationData::WinLoseTerms,
       "Game/Fantastic"},
      {"Rain", LocalizationData::ClubTerms, "Clubs/Rain"},
      {"Speed", LocalizationData::BallTerms, "Balls/Speed"},
  };
  // ComingSoon expects an empty term even though its description, checked next, is not empty.
  for (const Case& c : cases) EXPECT_EQ(LocalizationData::TermOf(c.table, c.description), c.term) << c.description;
  EXPECT_EQ(CommonUtils::GetCustomDescription(SettingType::ComingSoon), "Coming soon");
  EXPECT_EQ(CommonUtils::GetCustomDescription(BallSection::HoleEffects), "Hole Effects");
  EXPECT_EQ(CommonUtils::GetCustomDescription(Rarity::VIP), "VIP");
  // Parsing ignores case here: "premium" gives Premium.
  EXPECT_EQ(CommonUtils::ParseEnum<Rarity>("premium"), Rarity::Premium);
}

TEST(CatalogueTest, NewListsHoldOneDefaultEntry) {
  ClubList clubs;
  // An assertion, because reading entry 0 of an empty list would be undefined.
  ASSERT_EQ(clubs.List.size(), 1u);
  const ClubData& club = clubs.List[0];
  EXPECT_EQ(club.LevelSetting, SettingType::GreenPark);
  EXPECT_EQ(club.Power, 1);
  EXPECT_EQ(club.Accuracy, 1);
  EXPECT_EQ(club.Guideline, 1);
  EXPECT_EQ(club.Level, 1);
  EXPECT_EQ(club.Cards, 1);
  EXPECT_EQ(club.Rarity, Rarity::Standard);
  // Fails if either flag is set.
  EXPECT_FALSE(club.IsActive || club.IsLocked);
  EXPECT_EQ(BallList().List.size(), 1u);
  EXPECT_EQ(PlayerAvatarList().List.size(), 1u);
  EXPECT_EQ(LevelList().List.size(), 1u);
}

TEST(CatalogueTest, LookupsByNameAndSetting) {
  BallList balls;
  // Assignment replaces the default entry, leaving just these two.
  balls.List = {BallData("Speed", nullptr), BallData("Heavy", nullptr)};
  balls.List[1].Rarity = Rarity::Premium;
  ASSERT_NE(balls.FindByName("Heavy"), nullptr);
  EXPECT_EQ(balls.FindByName("Heavy")->Rarity, Rarity::Premium);
  // Unlike the enum parsing above, name lookup is case-sensitive, and a miss returns null.
  EXPECT_EQ(balls.FindByName("heavy"), nullptr);

  LevelList levels;
  auto header = std::make_shared<engine::Sprite>();
  // Resizing keeps the default entry and appends a second; both types are then set explicitly.
  levels.List.resize(2);
  levels.List[0].Type = SettingType::GreenPark;
  levels.List[1].Type = SettingType::DeathValley;
  levels.List[1].HeaderImage = header;
  EXPECT_EQ(levels.GetSettingImage(SettingType::DeathValley), header);
  // No entry has this type, so there is no image to return.
  EXPECT_EQ(levels.GetSettingImage(SettingType::Winterland), nullptr);
  // The index counts from 0, so 1 is the second setting.
  EXPECT_EQ(LevelData::SettingIndexToSettingType[1], SettingType::DeathValley);
}

}  // namespace
