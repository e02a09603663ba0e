/*
 * Checks that the packed holes and replays fit together, and that a damaged replay file costs only
 * its own replays. Levels and replays are joined by the level's name, so that name is what the
 * first test follows from prefab to record.
 */
#include "content/holes/match_content.h"

#include <gtest/gtest.h>

#include "content/holes/course_surfaces.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "match/level.h"

namespace golf {
namespace {

TEST(MatchContentTest, EverySettingHasItsHolesAndEveryHoleItsReplays) {
  engine::HeadlessRunner runner;
  EXPECT_EQ(MatchContent::PlayerSettings().ground, CourseSurfaces::Shared().ground) << "the ball and the holes agree";
  auto records = MatchContent::Records();
  auto list = MatchContent::SettingLevelsList();
  ASSERT_EQ(list.size(), 3u);
  for (const SettingLevels& setting : list) {
    EXPECT_GE(setting.Levels.size(), 5u);
    for (const auto& prefab : setting.Levels) {
      // The checks run on an instance of the prefab, which is destroyed at the end of each round
      // so that levels do not pile up in the scene.
      auto* root = engine::Instantiate(prefab);
      auto* level = root->GetComponent<Level>();
      ASSERT_NE(level, nullptr);
      EXPECT_EQ(level->LevelName(), prefab->name());
      EXPECT_EQ(level->StartPositionCount(), 6);
      EXPECT_NE(records->Find(level->LevelName()), nullptr) << level->LevelName() << " has no replays";
      engine::Destroy(root);
    }
  }
}

// A packed replay file cut short: the error names it, its holes get no opponents, the other
// settings' replays stay.
TEST(MatchContentTest, ATruncatedReplayFileIsLeftOutWithAnErrorAndTheOthersStay) {
  const std::string path = MatchContent::ReplayResource(SettingType::GreenPark);
  const std::string_view whole = engine::Resources::LoadBytes(path);
  ASSERT_FALSE(whole.empty());
  RecordsDictionary all;
  engine::ScopedLogCapture log;
  // Half of the file is passed on under its real path, because the logged error must name it.
  MatchContent::AddRecords(all, whole.substr(0, whole.size() / 2), path);
  EXPECT_TRUE(all.LevelNames().empty()) << "nothing of a damaged file";
  EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "Replays " + path + " left out: "));
  // The same dictionary is used again, which shows that the failed call left it usable for further
  // files.
  MatchContent::AddRecords(all, engine::Resources::LoadBytes(MatchContent::ReplayResource(SettingType::Winterland)), "w");
  EXPECT_FALSE(all.LevelNames().empty());
}

}  // namespace
}  // namespace golf
