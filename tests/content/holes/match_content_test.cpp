#include "content/holes/match_content.h"

#include <gtest/gtest.h>

#include "content/holes/course_surfaces.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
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

}  // namespace
}  // namespace golf
