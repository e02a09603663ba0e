/*
 * Plays the bot through whole rounds in the hole simulation and checks what it reports and
 * records. The holes of three settings are gathered into one list; the parameterised test runs
 * once per hole name and looks the hole up again by that name. Each round gets a new simulation
 * and a new bot, so nothing carries over from one round to the next. A second test plays one seed
 * twice and compares the recorded paths.
 */
#include "content/bot/bot_golfer.h"

#include <gtest/gtest.h>

#include "common/setting_type.h"
#include "content/holes/hole_library.h"
#include "match/ball_level_record.h"
#include "content/bot/hole_simulation.h"
#include "tools/hole_validator.h"

namespace golf {
namespace {

// The holes keep the order of the settings listed here, so front() is the first Green Park hole.
std::vector<std::shared_ptr<const HoleDefinition>> AllHoles() {
  std::vector<std::shared_ptr<const HoleDefinition>> all;
  for (SettingType s : {SettingType::GreenPark, SettingType::DeathValley, SettingType::Winterland}) {
    auto holes = HoleLibrary::Load(s);
    all.insert(all.end(), holes.begin(), holes.end());
  }
  return all;
}

std::vector<std::string> AllHoleNames() {
  std::vector<std::string> names;
  for (const auto& hole : AllHoles()) names.push_back(hole->name);
  return names;
}

class EveryHoleTest : public ::testing::TestWithParam<std::string> {
 protected:
  std::shared_ptr<const HoleDefinition> Hole() const {
    // Each lookup loads the holes again; the returned shared pointer keeps its hole alive after
    // the list is gone. An unknown name gives null, which the test asserts against.
    for (auto& hole : AllHoles()) {
      if (hole->name == GetParam()) return hole;
    }
    return nullptr;
  }
};

// A decent golfer holes out from every start position in at most five strokes, within the time.
TEST_P(EveryHoleTest, TheBotHolesOutFromEveryStartPosition) {
  const auto hole = Hole();
  ASSERT_NE(hole, nullptr);
  for (int start = 0; start < static_cast<int>(hole->startPositions.size()); ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    HoleSimulation simulation(hole);
    BotGolfer bot(BotSkill::Level(1), 7);
    BotRound round = bot.Play(simulation, start, GameMode::Classic);
    // The checks below describe a finished round, so a miss ends the test here and later starts
    // are not played.
    ASSERT_TRUE(round.holed);
    EXPECT_LE(round.strokes, 5);
    EXPECT_LE(round.seconds, hole->levelTime);
    EXPECT_TRUE(HoleValidator::IsInCup(*hole, round.record->Positions().back()));
    EXPECT_EQ(round.record->StartPositionIndex(), start);
    EXPECT_EQ(round.record->GetLevelTurns(), round.strokes);
  }
}

// Replays are recorded again after a change of a hole; the same seed must give the same runs.
TEST(BotGolferTest, TheSameSeedPlaysTheSameRound) {
  const auto hole = AllHoles().front();
  std::vector<engine::Vector3> first;
  for (int round = 0; round < 2; ++round) {
    HoleSimulation simulation(hole);
    BotGolfer bot(BotSkill::Level(2), 99);
    BotRound played = bot.Play(simulation, 4, GameMode::Race);
    ASSERT_TRUE(played.holed);
    EXPECT_EQ(played.record->GetGameMode(), GameMode::Race);
    if (round == 0) {
      first = played.record->Positions();
    } else {
      // The positions are compared exactly, without a tolerance, so the slightest drift between
      // two runs fails.
      EXPECT_EQ(played.record->Positions(), first);
    }
  }
}

// The hole's name becomes part of the test's name, so it must be unique and hold just letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Holes, EveryHoleTest, ::testing::ValuesIn(AllHoleNames()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace golf
