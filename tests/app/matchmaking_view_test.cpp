// The matchmaking screen over the real match controller: the staged search, the names handed
// to the match, the held course activation and the back button.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/matchmaking_layout.h"
#include "app/matchmaking_player_row.h"
#include "app/matchmaking_view.h"
#include "app/name_database.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_view.h"
#include "match/game_controller.h"
#include "menu_fixture.h"

namespace golf::testing {
namespace {

constexpr double Frame = 1.0 / 60;

class MatchmakingViewTest : public MenuFixture {
 protected:
  MatchmakingViewTest() {
    for (int hole = 0; hole < 3; ++hole) env.AddRecords(hole, {2, 3, 9, 4, 5, 6}, {1, 3, 9, 4, 2, 5});
  }
  void SetUp() override {
    CreateController();
    MatchmakingContent content{controller, nullptr, &avatarList};
    Transform* parent = MakeCanvas();
    classic = BuildMatchmakingView(parent, GameMode::Classic, content);
    race = BuildMatchmakingView(parent, GameMode::Race, content);
    runner.Frame();
  }
  using Transform = engine::Transform;

  bool Searching(int row) const { return classic->rows[static_cast<size_t>(row)]->IsSearching(); }
  std::string ActiveScene() const { return engine::SceneManager::GetActiveScene().name; }

  MatchmakingView* classic = nullptr;
  MatchmakingView* race = nullptr;
};

TEST_F(MatchmakingViewTest, TheStagedSearchRevealsFiveNamesAndReleasesTheCourseASecondAfterTheLast) {
  engine::Random::InitState(11);
  const double shown = engine::Time::timeAsDouble();
  classic->Show(SettingType::GreenPark, GameMode::Classic, 0, 0);
  EXPECT_EQ(controller->CurrentMode(), GameMode::Classic);
  runner.Frame();
  EXPECT_TRUE(classic->BackButton()->gameObject().activeSelf());
  for (int row = 1; row < 6; ++row) EXPECT_TRUE(Searching(row)) << row;
  EXPECT_FALSE(Searching(0));
  EXPECT_EQ(classic->rows[0]->PlayerName(), "You");

  // Slide-in (six rows, a frame and 0.02 s each), then the 2.5 s search; then the course
  // starts loading, held back, and the back button is gone.
  const double started = TimeWhen([&] { return controller->CurrentCourse() != nullptr; });
  ASSERT_GT(started, 0);
  EXPECT_GE(started - shown, 2.5 + 6 * 0.02);
  EXPECT_LE(started - shown, 2.5 + 6 * (0.02 + 2 * Frame) + 2 * Frame);
  EXPECT_FALSE(controller->AllowSceneActivation);
  EXPECT_FALSE(classic->BackButton()->gameObject().activeSelf());

  std::vector<double> revealed(6, -1);
  revealed[1] = started;  // the first opponent appears in the step that starts the course
  double released = -1;
  ASSERT_TRUE(runner.RunUntil(
      [&] {
        for (int row = 2; row < 6; ++row) {
          if (revealed[static_cast<size_t>(row)] < 0 && !Searching(row)) revealed[static_cast<size_t>(row)] = engine::Time::timeAsDouble();
        }
        // Held back until the screen says so.
        if (released < 0 && !controller->AllowSceneActivation) {
          EXPECT_NE(ActiveScene(), "GreenPark");
        }
        if (released < 0 && controller->AllowSceneActivation) released = engine::Time::timeAsDouble();
        return released > 0;
      },
      60 * 10));
  for (int row = 2; row < 6; ++row) {
    const double gap = revealed[static_cast<size_t>(row)] - revealed[static_cast<size_t>(row) - 1];
    EXPECT_GE(gap, 0.025 - Frame) << row;
    EXPECT_LE(gap, 0.5 + Frame) << row;
  }
  // One more random wait after the last opponent, then 1 s.
  EXPECT_GE(released - revealed[5], 1.0 + 0.025 - Frame);
  EXPECT_LE(released - revealed[5], 1.0 + 0.5 + 2 * Frame);
  EXPECT_EQ(PlayedCount("Player_Connect"), 5);

  // Five names from the packed list, handed to the match in row order.
  std::vector<std::string> names;
  for (int row = 1; row < 6; ++row) {
    names.push_back(classic->rows[static_cast<size_t>(row)]->PlayerName());
    EXPECT_NE(std::find(NameDatabase::Names().begin(), NameDatabase::Names().end(), names.back()), NameDatabase::Names().end())
        << names.back();
  }
  EXPECT_EQ(controller->EnemyNames(), names);

  // The controller covers the screen and opens the course.
  ASSERT_TRUE(runner.RunUntil([&] { return ActiveScene() == "GreenPark"; }, 60 * 3));
}

TEST_F(MatchmakingViewTest, WithTheShortestWaitsTheScreenLastsAtLeastAboutThreePointSixSeconds) {
  classic->playerShowMaxDelay = classic->playerShowMinDelay;
  const double shown = engine::Time::timeAsDouble();
  classic->Show(SettingType::GreenPark, GameMode::Classic, 0, 0);
  const double released = TimeWhen([&] { return controller->CurrentCourse() && controller->AllowSceneActivation; });
  ASSERT_GT(released, 0);
  EXPECT_GE(released - shown, 2.5 + 6 * 0.02 + 5 * 0.025 + 1.0);
  EXPECT_LE(released - shown, 3.6 + 20 * Frame);
}

TEST_F(MatchmakingViewTest, BackDuringTheSearchLeavesNoCourseLoadingBehind) {
  classic->Show(SettingType::GreenPark, GameMode::Classic, 0, 0);
  runner.Advance(1.5);
  ASSERT_TRUE(classic->BackButton()->gameObject().activeInHierarchy());
  Tap(classic->BackButton()->gameObject());
  EXPECT_TRUE(classic->view().IsHidden());
  runner.Advance(6);
  EXPECT_EQ(controller->CurrentCourse(), nullptr);
  EXPECT_NE(ActiveScene(), "GreenPark");
  EXPECT_EQ(PlayedCount("Player_Connect"), 0);
}

TEST_F(MatchmakingViewTest, ASecondShowKeepsTheNamesAndEachModeViewSetsItsMode) {
  classic->Show(SettingType::GreenPark, GameMode::Classic, 0, 0);
  runner.Frame();
  std::vector<std::string> first;
  for (auto* row : classic->rows) first.push_back(row->PlayerName());
  const auto handed = controller->EnemyNames();
  classic->OnClickBackButton();

  race->Show(SettingType::DeathValley, GameMode::Race, 0, 0);
  runner.Frame();
  EXPECT_EQ(controller->CurrentMode(), GameMode::Race);
  race->OnClickBackButton();

  classic->Show(SettingType::GreenPark, GameMode::Classic, 0, 0);
  runner.Frame();
  EXPECT_EQ(controller->CurrentMode(), GameMode::Classic);
  std::vector<std::string> second;
  for (auto* row : classic->rows) second.push_back(row->PlayerName());
  EXPECT_EQ(second, first);
  // Rows keep their own avatar pictures: entry i of the list for row i.
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(classic->rows[i]->avatarSprite, avatarList.List[i].Avatar) << i;
}

}  // namespace
}  // namespace golf::testing
