/*
 * Checks the packed replays of each playable setting against the holes as they are now. The bytes
 * are loaded as a resource and deserialized into a records dictionary, which the validator
 * compares with the setting's holes. After that the runs of each hole are counted by start
 * position and mode, so that no combination is left with too few.
 */
#include <gtest/gtest.h>

#include <map>
#include <span>
#include <string>
#include <tuple>

#include "common/setting_type.h"
#include "common/common_utils.h"
#include "content/holes/hole_library.h"
#include "content/holes/match_content.h"
#include "engine/core/resources.h"
#include "match/ball_level_record.h"
#include "match/records_dictionary.h"
#include "tools/hole_validator.h"

namespace golf {
namespace {

// Each opponent picks among the runs of its start position; four per mode keep them varied.
constexpr int MinRunsPerStartAndMode = 4;

// The parameter is a setting, so each replay file passes or fails as a test of its own.
class StoredReplaysTest : public ::testing::TestWithParam<SettingType> {};

// The replays are recorded from the holes: a hole changed without recording again fails here.
TEST_P(StoredReplaysTest, EveryRunEndsInTheCupOfItsHoleAndEveryStartHasRuns) {
  const SettingType setting = GetParam();
  const std::string file = MatchContent::ReplayResource(setting);
  const std::string_view bytes = engine::Resources::LoadBytes(file);
  // Stops before deserializing, since an empty buffer holds no dictionary to check.
  ASSERT_FALSE(bytes.empty()) << file;
  RecordsDictionary records = RecordsDictionary::Deserialize(
      std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  const auto holes = HoleLibrary::Load(setting);
  // ADD_FAILURE doesn't end the test, so one run lists all the problems the validator finds.
  for (const auto& problem : HoleValidator::ValidateRecords(holes, records)) ADD_FAILURE() << problem;

  for (const auto& hole : holes) {
    SCOPED_TRACE(hole->name);
    const auto* runs = records.Find(hole->name);
    // A hole without an entry gives null here, and the loop below dereferences the pointer.
    ASSERT_NE(runs, nullptr) << "no replays";
    std::map<std::pair<int, GameMode>, int> count;
    for (const auto& run : *runs) {
      ++count[{run->StartPositionIndex(), run->GetGameMode()}];
      // The player id follows from the start position: a run from start 3 must belong to
      // "Guest_3".
      EXPECT_EQ(run->PlayerId(), "Guest_" + std::to_string(run->StartPositionIndex()));
      // Race runs are held to the same limit, which matches the recorder: it keeps a run of either
      // mode only within the level time.
      EXPECT_LE(run->LevelFinishTime(), hole->levelTime) << "holes out within the Classic time";
    }
    for (int start = 0; start < static_cast<int>(hole->startPositions.size()); ++start) {
      for (GameMode mode : {GameMode::Classic, GameMode::Race}) {
        // A pair that was never counted reads as 0 through operator[] and fails the check. The
        // extra parentheses keep the macro from splitting its argument at the comma.
        EXPECT_GE((count[{start, mode}]), MinRunsPerStartAndMode)
            << "start " << start << " mode " << static_cast<int>(mode);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Settings, StoredReplaysTest, ::testing::ValuesIn(MatchContent::PlayableSettings),
                         [](const auto& info) { return CommonUtils::GetName(info.param); });

}  // namespace
}  // namespace golf
