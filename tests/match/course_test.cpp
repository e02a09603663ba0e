// Courses over the test environment's holes: drawing, which hole is shown, and hole ends.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "match/course.h"
#include "match/level.h"
#include "match/trigger_enter_event.h"
#include "test_course.h"

using namespace golf;
using golf::testing::TestEnvironment;

namespace {

// Exercises how a Course draws its holes, decides which hole is shown and counts hole ends. The
// drawing test seeds the random generator and inspects the drawn templates, while the other two
// build a Course from three fixed holes and call Init with the ball before reading levels. Cups
// are fired by raising their trigger event directly, so no ball has to roll. The runner member
// comes first and so is constructed before the environment and ball that follow it.
class CourseTest : public ::testing::Test {
 protected:
  engine::HeadlessRunner runner;
  TestEnvironment env{5};
  engine::GameObject* ball = engine::GameObject::Create("visible ball");
};

TEST_F(CourseTest, DrawsDistinctHolesInRandomOrderAndKeepsShortListsWhole) {
  // Holds each drawn order once, so its size tells how many of the 40 seeds gave a different
  // sequence.
  std::set<std::vector<std::string>> orders;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    engine::Random::InitState(seed);
    auto course = Course::GenerateCourse(SettingType::GreenPark, env.holes, 3);
    ASSERT_EQ(course->Templates().size(), 3u);
    std::vector<std::string> names;
    for (const auto& t : course->Templates()) names.push_back(t->name());
    // A set drops repeats, so a size of 3 proves that no hole was drawn twice.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 3u);
    orders.insert(names);
  }
  // Three of five holes in order give 5 * 4 * 3 = 60 sequences; a draw that merely kept list order
  // would give at most 10, so more than 20 shows real shuffling.
  EXPECT_GT(orders.size(), 20u);
  const std::vector<engine::PrefabRef> two(env.holes.begin(), env.holes.begin() + 2);
  auto course = Course::GenerateCourse(SettingType::Winterland, two, 3);
  // Compared as sets because the order of the two holes is left to chance.
  EXPECT_EQ(std::set<engine::PrefabRef>(course->Templates().begin(), course->Templates().end()),
            std::set<engine::PrefabRef>(two.begin(), two.end()));
  EXPECT_EQ(course->GetSettingType(), SettingType::Winterland);
}

TEST_F(CourseTest, ClassicDeactivatesTheOtherHolesAndAModeChangeReappliesTheRule) {
  Course course(SettingType::GreenPark, {env.holes[0], env.holes[1], env.holes[2]});
  course.Init(ball->transform());
  ASSERT_EQ(course.LevelCount(), 3);
  EXPECT_EQ(course.CurrentLevelName(), "Hole A");
  EXPECT_EQ(course.Levels()[1]->gameObject().name, "Hole B");
  // Classic comes round twice so that the second pass checks that holes activated by Race are
  // deactivated again.
  for (GameMode mode : {GameMode::Classic, GameMode::Race, GameMode::Classic}) {
    course.SetGameMode(mode);
    for (int i = 0; i < 3; ++i) {
      const Level& level = *course.Levels()[static_cast<size_t>(i)];
      // In Race the hole at index 1 is active yet neither visible nor collidable; in Classic it is
      // inactive too.
      EXPECT_EQ(level.gameObject().activeSelf(), mode == GameMode::Race || i == 0);
      EXPECT_EQ(level.IsVisible(), i == 0);
      EXPECT_EQ(level.colliders.front()->enabled(), i == 0);
      EXPECT_EQ(level.BallTarget(), &ball->transform());
    }
  }
}

TEST_F(CourseTest, HoleEndsCountUpAndTheLastEndsTheCourse) {
  Course course(SettingType::GreenPark, {env.holes[0], env.holes[1], env.holes[2]});
  course.Init(ball->transform());
  int levelFinished = 0, courseFinished = 0, levelStarted = 0;
  // Subscribed after Init, so the counters cover just what happens from here on.
  auto a = course.LevelFinished.Subscribe([&] { ++levelFinished; });
  auto b = course.CourseFinished.Subscribe([&] { ++courseFinished; });
  auto c = course.LevelStarted.Subscribe([&] { ++levelStarted; });

  TriggerEnterEvent& cup = *course.CurrentLevel().finishTriggers[0];
  cup.Triggered(cup);
  // Once: the ball coming back through the cup, or entering another hole's, ends nothing more.
  cup.Triggered(cup);
  TriggerEnterEvent& otherCup = *course.Levels()[2]->finishTriggers[0];
  otherCup.Triggered(otherCup);
  EXPECT_EQ(levelFinished, 1);
  EXPECT_EQ(course.LevelsPlayed(), 1);
  EXPECT_EQ(course.LastFinishTrigger(), &cup);
  EXPECT_TRUE(course.CurrentLevel().IsHoleReached());
  // A hole end does not move the course on by itself; the index goes from 0 to 1 with this call.
  course.SwitchLevel();
  EXPECT_EQ(levelStarted, 1);
  EXPECT_EQ(course.CurrentLevelIndex(), 1);

  // Ended by force (the Classic clock): no finish volume, the hole not reached.
  course.ForceLevelFinish();
  EXPECT_EQ(levelFinished, 2);
  EXPECT_EQ(course.LastFinishTrigger(), nullptr);
  EXPECT_FALSE(course.CurrentLevel().IsHoleReached());
  course.SwitchLevel();

  TriggerEnterEvent& last = *course.CurrentLevel().finishTriggers[0];
  last.Triggered(last);
  // The last hole raises CourseFinished in place of LevelFinished, so this count stays at 2 while
  // LevelsPlayed reaches 3.
  EXPECT_EQ(levelFinished, 2);
  EXPECT_EQ(courseFinished, 1);
  EXPECT_EQ(course.LevelsPlayed(), 3);
  // The handlers refer to local counters that are destroyed before the course, so they are
  // detached first.
  a.Dispose();
  b.Dispose();
  c.Dispose();
}

}  // namespace
