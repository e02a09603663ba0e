// The results screen after whole matches played by the real match controller: the place's sound
// and word, the rows, the prize flight, the top bar's count from the old balance, and the main
// menu held until back.
#include <gtest/gtest.h>

#include "app/matchmaking_player_row.h"
#include "app/top_bar.h"
#include "app/ui_reward_move_particles.h"
#include "app/win_lose_layout.h"
#include "app/win_lose_reward.h"
#include "app/win_lose_view.h"
#include <cmath>

#include "common/common_utils.h"
#include "engine/audio/audio_controller.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/localization.h"
#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_button.h"
#include "match/game_controller.h"
#include "menu_fixture.h"
#include "model/profile.h"

namespace golf::testing {
namespace {

class WinLoseViewTest : public MenuFixture {
 protected:
  WinLoseViewTest() {
    // Per start position (the player's is 2): seconds and strokes of each replay.
    for (int hole = 0; hole < 3; ++hole) env.AddRecords(hole, {2, 3, 9, 4, 5, 6}, {1, 3, 9, 4, 2, 5});
  }

  // Plays the match to its end with the player holing out in one stroke each hole; the results
  // view of the course scene is shown when the controller hands over the results.
  void PlayMatch(GameMode mode, int coinsAfter) {
    engine::Random::InitState(SeedForStartPosition(2));
    CreateController();
    // The rows carry the avatar pictures the interface draws.
    controller->playerAvatarList.clear();
    for (const auto& avatar : avatarList.List) controller->playerAvatarList.push_back(avatar.Avatar);
    controller->SetEnemyNames(Names);
    controller->StartCourse(SettingType::GreenPark, mode);
    ASSERT_TRUE(WaitFor(GameState::InProgress));
    view = BuildWinLoseView(MakeCanvas(), controller, nullptr);
    flightArrivals = 0;
    view->reward->goldParticle->RewardArrived.Subscribe([this] { ++flightArrivals; }).AddTo(*view->reward->goldParticle);
    subscriptions.Add(controller->ResultsShown.Subscribe([this, coinsAfter](SettingType s, GameMode m, int coins, int cups) {
      // The service's finish answer is already in the profile.
      Profile::Instance().Coins = coinsAfter;
      if (auto* recorder = engine::AudioController::recorder()) recorder->Clear();
      shownAt = engine::Time::timeAsDouble();
      view->Show(s, m, coins, cups);
    }));
    for (int hole = 0; hole < 3; ++hole) {
      ASSERT_TRUE(WaitFor(GameState::InProgress));
      HoleOut();
    }
    ASSERT_TRUE(runner.RunUntil([&] { return shownAt > 0; }, 60 * 30));
  }

  std::string Word() const { return view->congratulationsText->GetComponent<engine::Text>()->text; }
  std::string Coins() const { return view->topBar->CoinsText->text; }
  std::string ActiveScene() const { return engine::SceneManager::GetActiveScene().name; }

  WinLoseView* view = nullptr;
  double shownAt = -1;
  int flightArrivals = 0;
};

TEST_F(WinLoseViewTest, AClassicResultCountsThePrizeIntoTheBarAndWaitsForBack) {
  service.reward = Reward{150, 7, 0};
  PlayMatch(GameMode::Classic, 1000);
  // Three strokes like Ann, but quicker: first.
  ASSERT_EQ(controller->PlayerPlace(), 1);
  EXPECT_EQ(Played().front(), "Win1st");
  EXPECT_EQ(Word(), "Awesome!");
  EXPECT_FLOAT_EQ(view->congratulationsCanvasGroup->alpha, 1);
  // The bar starts from the balance before the prize.
  EXPECT_EQ(Coins(), "850");
  EXPECT_FALSE(view->playerListPanel->activeSelf());
  EXPECT_FALSE(view->BackButton()->gameObject().activeSelf());

  // The word stays 0.8 s and fades in 0.3 s; then the rows slide in one by one.
  const double rowsAt = TimeWhen([&] { return view->playerListPanel->activeSelf(); });
  EXPECT_NEAR(rowsAt - shownAt, 1.1, 2.0 / 60);
  const double prizeAt = TimeWhen([&] { return view->reward->IsAnimating(); });
  EXPECT_EQ(PlayedCount("Fin_Score"), 6);
  EXPECT_EQ(view->reward->goldText->text, "+ 150");
  EXPECT_EQ(PlayedCount("Reward_Gold"), 1);
  for (size_t i = 0; i < 6; ++i) {
    const PlayerData& row = *controller->PlayerList()[i];
    EXPECT_EQ(view->rows[i]->PlayerName(), row.PlayerName()) << i;
    EXPECT_EQ(view->rows[i]->TurnCount(), std::to_string(row.TotalTurns())) << i;
    EXPECT_TRUE(view->rows[i]->TurnCountTextMesh()->gameObject().activeSelf()) << i;
    EXPECT_FALSE(view->rows[i]->TimeValueTextMesh()->gameObject().activeSelf()) << i;
    EXPECT_EQ(view->rows[i]->PlayerNameTextMesh()->color, row.IsYou() ? WinLoseView::PlayerNameColor : WinLoseView::EnemyNameColor);
  }

  // 1.4 s after the prize starts the counter counts from 850 to 1000 in 1 s.
  runner.Advance(1.3);
  EXPECT_EQ(Coins(), "850");
  const double counted = TimeWhen([&] { return Coins() == "1000"; });
  EXPECT_NEAR(counted - prizeAt, 2.4, 3.0 / 60);
  // Five coins flew into the coin counter.
  EXPECT_EQ(flightArrivals, 5);
  EXPECT_EQ(PlayedCount("Reward_Gold_Gain"), 5);
  ASSERT_TRUE(runner.RunUntil([&] { return view->BackButton()->gameObject().activeSelf(); }, 60 * 5));
  EXPECT_FALSE(view->playAgainButton->gameObject().activeSelf());

  // The main menu is ready behind the results but opens only after back.
  runner.Advance(5);
  EXPECT_EQ(ActiveScene(), "GreenPark");
  runner.Advance(1);  // let the button's grow and shrink finish before the tap
  Tap(view->BackButton()->gameObject());
  ASSERT_TRUE(runner.RunUntil([&] { return ActiveScene() == "MainMenu"; }, 60 * 3));
}

TEST_F(WinLoseViewTest, BackBeforeTheMenuHasLoadedOpensItAsSoonAsItIsReady) {
  service.reward = Reward{0, 0, 0};
  PlayMatch(GameMode::Classic, 1000);
  // No prize: no flight and the bar shows the balance as it is.
  EXPECT_EQ(Coins(), "1000");
  view->OnClickBackButton();
  ASSERT_TRUE(runner.RunUntil([&] { return ActiveScene() == "MainMenu"; }, 60 * 3));
  EXPECT_EQ(flightArrivals, 0);
}

TEST_F(WinLoseViewTest, APrizeAboveTheBalanceStartsTheBarAtZero) {
  service.reward = Reward{150, 7, 0};
  PlayMatch(GameMode::Classic, 100);
  EXPECT_EQ(Coins(), "0");
}

TEST_F(WinLoseViewTest, InRaceOpponentsSlowerThanThePlayerAreStillPlaying) {
  PlayMatch(GameMode::Race, 1000);
  const float yours = controller->YouData()->TotalTime();
  int stillPlaying = 0;
  for (size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const PlayerData& row = *controller->PlayerList()[i];
    MatchmakingPlayerRow& shown = *view->rows[i];
    const bool slower = row.TotalTime() > yours;
    stillPlaying += slower;
    EXPECT_EQ(shown.stillPlayingText->gameObject().activeSelf(), slower);
    EXPECT_EQ(shown.TimeValueTextMesh()->gameObject().activeSelf(), !slower);
    EXPECT_FALSE(shown.TurnCountTextMesh()->gameObject().activeSelf());
    EXPECT_EQ(shown.TimeValue(), CommonUtils::ToDecimalText(std::round(row.TotalTime() * 100) / 100));
  }
  EXPECT_GT(stillPlaying, 0);
}

TEST_F(WinLoseViewTest, ThePlaceChoosesTheSoundAndTheWord) {
  PlayMatch(GameMode::Classic, 1000);
  struct Case {
    int place;
    const char* sound;
    const char* word;
  } cases[] = {{1, "Win1st", "Awesome!"}, {2, "Win2-3", "Fantastic!"}, {3, "Win2-3", "Fantastic!"},
               {4, "Loose", "Nice!"},    {5, "Loose", "Nice!"},        {6, "Loose", "Nice!"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.place);
    controller->SetPlayerPlace(c.place);
    // From place 4 the word comes about half of the time.
    int words = 0;
    constexpr int Shows = 40;
    for (int i = 0; i < Shows; ++i) {
      engine::AudioController::recorder()->Clear();
      view->congratulationsText->SetTerm("");
      view->congratulationsText->GetComponent<engine::Text>()->text.clear();
      view->Show(SettingType::GreenPark, GameMode::Classic, 0, 0);
      EXPECT_EQ(Played().front(), c.sound);
      if (view->congratulationsCanvasGroup->alpha == 1) {
        ++words;
        EXPECT_EQ(Word(), c.word);
      }
      if (c.place > 3) runner.Frame();
    }
    if (c.place <= 3) {
      EXPECT_EQ(words, Shows);
    } else {
      EXPECT_GT(words, Shows / 5);
      EXPECT_LT(words, Shows * 4 / 5);
    }
  }
}

}  // namespace
}  // namespace golf::testing
