// A whole Classic match with the HUD in the environment scene and the input driver playing
// every hole the way a person does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/localization.h"
#include "engine/ui/text.h"
#include "match/view/pre_player_row.h"
#include "match/view/player_view_prefab.h"
#include "test_match_view.h"
#include "tests/match/match_fixture.h"

using namespace golf;
using golf::testing::TestEnvironment;
using S = golf::GameState;

namespace {

class HudMatchTest : public golf::testing::MatchFixture {
 protected:
  HudMatchTest() {
    // The replays finish in 6 to 11 s, so the driver's strokes decide the order.
    for (int hole = 0; hole < 3; ++hole) env.AddRecords(hole, {6, 7, 8, 9, 10, 11}, {2, 3, 4, 5, 6, 7});
    // Participants with their looks, so the visible ball follows the physical one.
    env.playerTemplate = MakePlayerViewPrefab(env.playerSettings, {});
    view.BuildWith(TestEnvironment::SceneName, [this] { return Cup(); });
    engine::LocalizationManager::LoadFromResources("localization/");
    engine::LocalizationManager::SetCurrentLanguage("English");
  }
  ~HudMatchTest() override { engine::LocalizationManager::Clear(); }
  golf::testing::TestMatchView view;
};

TEST_F(HudMatchTest, TheInputDriverPlaysEveryHoleThroughTheHud) {
  Start(GameMode::Classic);
  UIGBController& hud = *view.hud->hud;
  // The match switched shots on and the go label came up.
  EXPECT_TRUE(hud.IsDraggingEnabled());
  EXPECT_EQ(hud.you.get(), controller->You());
  EXPECT_EQ(hud.messageText->text, engine::LocalizationManager::GetTranslation("Game/LabelGo"));

  std::vector<int> strokes;
  for (int hole = 0; hole < 3; ++hole) {
    if (hole > 0) {
      ASSERT_TRUE(WaitFor(S::InProgress));
    }
    // Holed out by the driver, not by the clock.
    ASSERT_TRUE(WaitWhile(S::InProgress));
    ASSERT_EQ(holeResults.size(), static_cast<size_t>(hole + 1));
    EXPECT_FALSE(holeResults.back().timeIsUp) << "hole " << hole;
    strokes.push_back(holeResults.back().strokes);
    EXPECT_FALSE(hud.IsDraggingEnabled());
    // The hole label with the strokes, and the table with the player's row.
    runner.Frame();
    EXPECT_NE(hud.messageText->text.find(std::to_string(strokes.back())), std::string::npos);
    const PreResultTable& table = *view.hud->table;
    EXPECT_TRUE(table.playerGrid->activeSelf());
    EXPECT_EQ(table.placeValueText->text, std::to_string(controller->PlayerPlace()));
    const auto& rows = standings.back().rows;
    EXPECT_EQ(table.player1Row->PlayerName(), rows[0]->PlayerName());
  }
  ASSERT_TRUE(WaitFor(S::None));
  EXPECT_EQ(view.driver->ShotsReleased(), strokes[0] + strokes[1] + strokes[2]);
  // Before the results the HUD draws through the main camera.
  runner.Advance(1);
  EXPECT_EQ(view.camera->cullingMask, engine::LayerMask::GetMask({"UI"}));
}

}  // namespace
