// Pictures of the main menu, the course choice, matchmaking and the results as the player sees
// them, drawn through the real renderer; they land in the build folder's screenshots/.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/choose_level_layout.h"
#include "app/choose_level_view.h"
#include "app/main_menu_layout.h"
#include "app/matchmaking_layout.h"
#include "app/matchmaking_player_row.h"
#include "app/matchmaking_view.h"
#include "app/top_bar.h"
#include "app/win_lose_layout.h"
#include "app/win_lose_view.h"
#include "common/common_utils.h"
#include "economy/no_coins_menu.h"
#include "engine/render/camera.h"
#include "engine/render/game_host.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_atlas.h"
#include "engine/ui/ui_view.h"
#include "match/game_controller.h"
#include "menu_fixture.h"
#include "model/level_list.h"
#include "model/profile.h"

namespace golf::testing {
namespace {

// Adds a real render host and a course list to the menu fixture. Each test brings a screen to a
// chosen moment by running game time, then Save writes what the host draws.
class MenuScreensScreenshotTest : public MenuFixture {
 protected:
  MenuScreensScreenshotTest() {
    for (int hole = 0; hole < 3; ++hole) env.AddRecords(hole, {2, 3, 9, 4, 5, 6}, {1, 3, 9, 4, 2, 5});
  }
  void SetUp() override {
    engine::GameHostOptions options;
    options.window = {"menus", 1280, 720, false, true, false};
    std::string error;
    host = engine::GameHost::Create(runner.engine(), options, error);
    // Without a host there is nothing to draw with, so the test is skipped with the reason rather
    // than failed.
    if (!host) GTEST_SKIP() << error;
    std::filesystem::create_directories(GOLF_SCREENSHOT_DIR);
    levels.List.clear();
    const std::string pictures[] = {"Flag", "Star", "Lock"};
    // The same index picks the picture, so the table of settings must not outgrow the three names
    // above. A new setting needs a new picture here.
    for (size_t i = 0; i < LevelData::SettingIndexToSettingType.size(); ++i) {
      LevelData level;
      level.Type = LevelData::SettingIndexToSettingType[i];
      level.Name = CommonUtils::GetCustomDescription(level.Type);
      level.LevelImage = engine::SpriteAtlas::Default().Get(pictures[i]);
      levels.List.push_back(level);
    }
    // Locks the third course, so the course choice picture shows both open and locked entries.
    levels.List[2].Locked = true;
  }
  // Creates the camera in the current scene, so a test that loads a course calls this once the
  // course is up.
  void Camera() {
    auto* camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = engine::Color(0.2f, 0.45f, 0.3f);
  }
  void Save(const std::string& name) {
    // Lets changes made just before the call reach the picture. It also moves game time on by
    // three frames, about 0.05 s.
    runner.Frames(3);
    const std::string path = std::string(GOLF_SCREENSHOT_DIR) + "/" + name;
    EXPECT_TRUE(host->RenderFrame().WritePng(path)) << path;
  }

  // Created on the engine of the inherited runner. As a member of the derived class it is
  // destroyed before that runner.
  std::unique_ptr<engine::GameHost> host;
  LevelList levels;
};

TEST_F(MenuScreensScreenshotTest, MainMenuCourseChoiceAndMatchmaking) {
  CreateController();
  Camera();
  engine::Transform* parent = MakeCanvas();
  MainMenuScreen menu = BuildMainMenu(parent, {});
  runner.Frame();
  // Raised from the fixture's 1000 after the menu was built, so the change has to reach a screen
  // that is already showing.
  Profile::Instance().Coins = 1250;
  Profile::Instance().ProfileChanged();
  runner.Advance(3);
  Save("main_menu.png");

  MatchmakingView* matchmaking = BuildMatchmakingView(parent, GameMode::Classic, {controller, &levels, &avatarList});
  engine::GameObject* noCoinsObject = engine::CreateUIObject("NoCoins", parent);
  // Kept inactive while the components are added, so startHidden is already set when the object is
  // switched on.
  noCoinsObject->SetActive(false);
  noCoinsObject->AddComponent<engine::UIView>()->startHidden = true;
  noCoinsObject->AddComponent<NoCoinsMenu>();
  noCoinsObject->SetActive(true);
  ChooseLevelView* choice = BuildChooseLevelView(parent, GameMode::Classic, {&levels, matchmaking, nullptr});
  // The later screens were added to the same parent after the bar, so it is moved to the end to be
  // drawn over them.
  menu.topBar->transform().SetAsLastSibling();
  menu.topBar->SetClassicMode();
  choice->Show(true);
  runner.Advance(1);
  Save("course_choice.png");

  choice->Hide(true);
  matchmaking->Show(SettingType::GreenPark, GameMode::Classic, 0, 0);
  // Falls inside the 2.5 s search, before the first opponent is revealed.
  runner.Advance(1.5);
  Save("matchmaking_search.png");
  // Two opponents revealed.
  ASSERT_TRUE(runner.RunUntil([&] { return !matchmaking->rows[2]->IsSearching(); }, 60 * 5));
  Save("matchmaking_reveal.png");
}

TEST_F(MenuScreensScreenshotTest, Results) {
  // Seeded before the controller exists, so the random draws that follow are the same on each run.
  engine::Random::InitState(SeedForStartPosition(2));
  CreateController();
  controller->playerAvatarList.clear();
  for (const auto& avatar : avatarList.List) controller->playerAvatarList.push_back(avatar.Avatar);
  controller->SetEnemyNames(Names);
  service.reward = Reward{150, 7, 0};
  controller->StartCourse(SettingType::GreenPark, GameMode::Classic);
  ASSERT_TRUE(WaitFor(GameState::InProgress));
  Camera();
  // The canvas is made after the course has loaded, because a scene change would take it away.
  WinLoseView* view = BuildWinLoseView(MakeCanvas(), controller, &levels);
  bool shown = false;
  subscriptions.Add(controller->ResultsShown.Subscribe([&](SettingType s, GameMode m, int coins, int cups) {
    // The fixture's 1000 coins plus the 150 in the reward, set before Show so the view opens with
    // the new balance.
    Profile::Instance().Coins = 1150;
    view->Show(s, m, coins, cups);
    shown = true;
  }));
  for (int hole = 0; hole < 3; ++hole) {
    // Each hole must be in play again before the ball can be holed, so the wait is repeated for
    // all three.
    ASSERT_TRUE(WaitFor(GameState::InProgress));
    HoleOut();
  }
  ASSERT_TRUE(runner.RunUntil([&] { return shown; }, 60 * 30));
  runner.Advance(0.3);
  Save("results_word.png");
  // The rows are in and the coins are on their way.
  ASSERT_TRUE(runner.RunUntil([&] { return view->playerListPanel->activeSelf(); }, 60 * 3));
  // Counted from the frame in which the player list appeared, so the picture does not depend on
  // how long the word stayed up.
  runner.Advance(1.35);
  Save("results_prize.png");
  runner.Advance(3);
  Save("results_done.png");
}

}  // namespace
}  // namespace golf::testing
