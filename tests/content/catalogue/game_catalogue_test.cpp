/*
 * Loads the packed catalogue once and checks the relations between its lists: positions that match
 * enum values, names that can be looked up, and exactly one active item where one is expected. A
 * second test feeds broken texts to the parser and expects a CatalogueError. The size checks that
 * use ASSERT come before the loops and fixed positions that depend on them.
 */
#include "content/catalogue/game_catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <string>

#include "common/common_utils.h"
#include "engine/render/material.h"
#include "model/localization_data.h"

namespace golf {
namespace {

// Works on any catalogue list whose items have IsActive. The callers expect exactly 1, so both no
// selection and a double one fail.
template <class List>
int ActiveCount(const List& list) {
  int active = 0;
  for (const auto& item : list.List) active += item.IsActive ? 1 : 0;
  return active;
}

// A set insert reports false for a name it already holds, which is how duplicates show up. An
// empty list would pass here; the checks for active items made before each call rule that out.
template <class List>
void ExpectNamedWithPictures(const List& list, const char* what) {
  std::set<std::string> names;
  for (const auto& item : list.List) {
    EXPECT_FALSE(item.Name.empty()) << what;
    EXPECT_TRUE(names.insert(item.Name).second) << what << " " << item.Name << " twice";
    EXPECT_TRUE(item.Icon) << what << " " << item.Name;
  }
}

// The relations the game relies on without checking them.
TEST(GameCatalogueTest, ThePackedCatalogueKeepsTheRelationsTheGameReliesOn) {
  const GameCatalogue c = GameCatalogue::Load();

  // One club panel per setting that has clubs, at the setting's own position.
  ASSERT_EQ(c.clubGroups.List.size(), 3u);
  // The enum value must equal the index, so that a group can be picked by using its setting as a
  // position in the list.
  for (size_t i = 0; i < c.clubGroups.List.size(); ++i) {
    EXPECT_EQ(static_cast<size_t>(c.clubGroups.List[i].LevelSetting), i);
    EXPECT_EQ(c.clubGroups.List[i].Name, CommonUtils::GetCustomDescription(c.clubGroups.List[i].LevelSetting));
    EXPECT_TRUE(c.clubGroups.List[i].BackgroundSprite);
  }
  ASSERT_EQ(c.ballGroups.List.size(), 3u);
  for (size_t i = 0; i < c.ballGroups.List.size(); ++i) {
    EXPECT_EQ(static_cast<size_t>(c.ballGroups.List[i].BallSection), i);
    EXPECT_FALSE(LocalizationData::TermOf(LocalizationData::BallSectionTerms, c.ballGroups.List[i].Name).empty());
  }

  // Green Park and Death Valley have clubs, one of each selected; ratings are pips 0..5.
  for (SettingType setting : {SettingType::GreenPark, SettingType::DeathValley}) {
    // Both counters start again for each setting: the rule is one active club per setting, not one
    // in the whole list.
    int clubs = 0, active = 0;
    for (const ClubData& club : c.clubs.List) {
      if (club.LevelSetting != setting) continue;
      ++clubs;
      active += club.IsActive ? 1 : 0;
    }
    EXPECT_GE(clubs, 2) << CommonUtils::GetCustomDescription(setting);
    EXPECT_EQ(active, 1) << CommonUtils::GetCustomDescription(setting);
  }
  for (const ClubData& club : c.clubs.List) {
    for (int rating : {club.Power, club.Accuracy, club.Guideline}) {
      EXPECT_GE(rating, 0) << club.Name;
      EXPECT_LE(rating, 5) << club.Name;
    }
    EXPECT_GE(club.Level, 1) << club.Name;
  }
  EXPECT_TRUE(c.clubs.FindByName("Rain")) << "the club the term table names";
  ExpectNamedWithPictures(c.clubs, "club");

  // At least eight balls, each with a material of its own colour; one ball, trail and effect active.
  EXPECT_GE(c.balls.List.size(), 8u);
  // Only red, green and blue are compared. Two balls that differ just in alpha count as the same
  // colour.
  std::set<std::tuple<float, float, float>> colours;
  for (const BallData& ball : c.balls.List) {
    // This has to be an ASSERT, since the material is dereferenced on the next line.
    ASSERT_TRUE(ball.Material) << ball.Name;
    const engine::Color colour = ball.Material->color();
    EXPECT_TRUE(colours.insert({colour.r, colour.g, colour.b}).second) << ball.Name << " looks like another ball";
  }
  EXPECT_TRUE(c.balls.FindByName("Speed")) << "the ball the term table names";
  EXPECT_EQ(ActiveCount(c.balls), 1);
  EXPECT_EQ(ActiveCount(c.trails), 1);
  EXPECT_EQ(ActiveCount(c.holeEffects), 1);
  ExpectNamedWithPictures(c.balls, "ball");
  ExpectNamedWithPictures(c.trails, "trail");
  ExpectNamedWithPictures(c.holeEffects, "hole effect");

  // Six avatars, the player's first; the carousel shows the three settings and a placeholder.
  ASSERT_EQ(c.avatars.List.size(), 6u);
  for (const auto& avatar : c.avatars.List) EXPECT_TRUE(avatar.Avatar) << avatar.Id;
  ASSERT_EQ(c.levels.List.size(), 4u);
  // Covers the entries that stand for a setting, in the order of the lookup table. The placeholder
  // is checked through back() below because it must be locked while these must not be.
  for (size_t i = 0; i < LevelData::SettingIndexToSettingType.size(); ++i) {
    EXPECT_EQ(c.levels.List[i].Type, LevelData::SettingIndexToSettingType[i]);
    EXPECT_FALSE(c.levels.List[i].Locked);
    EXPECT_EQ(c.levels.GetSettingImage(c.levels.List[i].Type), c.levels.List[i].HeaderImage);
  }
  EXPECT_EQ(c.levels.List.back().Type, SettingType::ComingSoon);
  EXPECT_EQ(c.levels.List.back().Name, "Coming soon");
  EXPECT_TRUE(c.levels.List.back().Locked);
}

TEST(GameCatalogueTest, RefusesAnUnknownVersionOrAMissingList) {
  EXPECT_THROW(GameCatalogue::Parse(R"({"version": 2})"), CatalogueError);
  // The version is accepted here, but a catalogue that holds nothing except an empty club list
  // must still be refused.
  EXPECT_THROW(GameCatalogue::Parse(R"({"version": 1, "clubs": []})"), CatalogueError);
  // Text that is not JSON must surface as the same CatalogueError, so a caller has one type to
  // catch.
  EXPECT_THROW(GameCatalogue::Parse("not json"), CatalogueError);
}

}  // namespace
}  // namespace golf
