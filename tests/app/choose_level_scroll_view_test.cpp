// The course choice: the fee check on the centred card, the arrows, taps on side cards, locked
// cards and the players-online numbers, over the real carousel.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/choose_level_layout.h"
#include "app/choose_level_scroll_view.h"
#include "app/choose_level_scroll_view_cell.h"
#include "app/choose_level_view.h"
#include "app/matchmaking_layout.h"
#include "app/matchmaking_view.h"
#include "common/common_utils.h"
#include "economy/no_coins_menu.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/snap_carousel.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_view.h"
#include "match/game_controller.h"
#include "menu_fixture.h"
#include "model/level_list.h"
#include "model/profile.h"

namespace golf::testing {
namespace {

// Puts the course choice, the matchmaking view and the no-coins menu under one canvas, so that a
// test can select a card and see which of the other two became active.
class ChooseLevelTest : public MenuFixture {
 protected:
  // The controller comes first because Build passes it to the matchmaking view. The levels follow
  // the order of SettingIndexToSettingType, which gives each card the index of its setting.
  void SetUp() override {
    CreateController();
    levels.List.clear();
    for (SettingType type : LevelData::SettingIndexToSettingType) {
      LevelData level;
      level.Type = type;
      level.Name = CommonUtils::GetCustomDescription(type);
      levels.List.push_back(level);
    }
    Build();
  }
  // A players-online period other than the authored one keeps the test short.
  void Build(float playersRepeatTime = 0) {
    // Each call makes a new canvas and overwrites the view pointers below, so a test that builds
    // again has to remove the old canvas first.
    engine::Transform* parent = MakeCanvas();
    matchmaking = BuildMatchmakingView(parent, GameMode::Classic, {controller, &levels, &avatarList});
    engine::GameObject* noCoinsObject = engine::CreateUIObject("NoCoins", parent);
    // Kept inactive while its components are added, so startHidden is already set when the object
    // becomes active.
    noCoinsObject->SetActive(false);
    noCoinsObject->AddComponent<engine::UIView>()->startHidden = true;
    noCoins = noCoinsObject->AddComponent<NoCoinsMenu>();
    noCoinsObject->SetActive(true);
    view = BuildChooseLevelView(parent, GameMode::Classic, {&levels, matchmaking, noCoins});
    if (playersRepeatTime > 0) {
      // The capture copies the current template before the assignment replaces it, so make calls
      // the authored one and not this wrapper. The period is set on a cell as soon as it is made.
      view->scrollView->cellTemplate = [make = view->scrollView->cellTemplate, playersRepeatTime](engine::Transform* t) {
        ChooseLevelScrollViewCell* cell = make(t);
        cell->playersRepeatTime = playersRepeatTime;
        return cell;
      };
    }
    view->view().Show(true);
    runner.Frames(2);
    scroll = view->scrollView;
  }
  // An index without a card throws here instead of reading past the end.
  ChooseLevelScrollViewCell& Card(int i) { return *scroll->cells().at(static_cast<size_t>(i)); }
  bool Shown(engine::UIButton* arrow) const { return arrow->gameObject().activeSelf(); }
  float ArrowAlpha(engine::UIButton* arrow) const { return arrow->GetComponent<engine::Image>()->color.a; }
  bool MatchmakingShown() const { return matchmaking->gameObject().activeSelf(); }
  bool NoCoinsShown() const { return noCoins->gameObject().activeSelf(); }

  LevelList levels;
  MatchmakingView* matchmaking = nullptr;
  NoCoinsMenu* noCoins = nullptr;
  ChooseLevelView* view = nullptr;
  ChooseLevelScrollView* scroll = nullptr;
};

// The fee itself is enough: with exactly GreenParkFee coins matchmaking opens, with one coin less
// the no-coins menu does. Card 0 is centred from the start, so a single SelectCell chooses it.
TEST_F(ChooseLevelTest, TheCentredCardStartsWithCoinsAtTheFeeAndOpensNoCoinsOneBelow) {
  struct Case {
    int coins;
    bool starts;
  } cases[] = {{GreenParkFee, true}, {GreenParkFee - 1, false}, {GreenParkFee + 500, true}, {0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.coins);
    // Both views are hidden again for each case, otherwise the one opened by the case before would
    // still count as shown.
    matchmaking->view().Hide(true);
    noCoins->Hide(true);
    Profile::Instance().Coins = c.coins;
    scroll->SelectCell(0);
    EXPECT_EQ(MatchmakingShown(), c.starts);
    EXPECT_EQ(NoCoinsShown(), !c.starts);
    if (c.starts) {
      EXPECT_EQ(matchmaking->selectedSetting(), SettingType::GreenPark);
    }
  }
}

TEST_F(ChooseLevelTest, CardsShowTheConfigurationsPrizeAndFeeAndNothingWithoutAnEntry) {
  EXPECT_EQ(Card(0).prizeText->text, std::to_string(GreenParkPrize));
  EXPECT_EQ(Card(0).payText->text, std::to_string(GreenParkFee));
  EXPECT_EQ(Card(1).payText->text, std::to_string(DeathValleyFee));
  // The third setting has no entry in the configuration, so its texts stay empty rather than
  // showing 0.
  EXPECT_EQ(Card(2).prizeText->text, "");
  EXPECT_EQ(Card(2).payText->text, "");
  // A setting without an entry starts nothing, whatever the coins.
  Profile::Instance().Coins = 100000;
  // The first call only brings card 2 to the centre. After 0.5 s, longer than the 0.35 s scroll,
  // the second call is a choice of the centred card.
  scroll->SelectCell(2);
  runner.Advance(0.5);
  scroll->SelectCell(2);
  EXPECT_FALSE(MatchmakingShown());
  EXPECT_FALSE(NoCoinsShown());
}

TEST_F(ChooseLevelTest, ArrowsFollowTheSelectionAndTapsOnSideCardsOnlyScroll) {
  EXPECT_EQ(scroll->Context()->SelectedIndex, 0);
  EXPECT_FALSE(Shown(scroll->arrowLeftButton));
  EXPECT_TRUE(Shown(scroll->arrowRightButton));

  // A tap on the next card brings it to the centre in 0.35 s and starts nothing.
  Tap(Card(1).gameObject());
  // The selected index and the arrows change at once with the tap, while the scroll position
  // checked below takes 0.35 s to follow.
  EXPECT_EQ(scroll->Context()->SelectedIndex, 1);
  EXPECT_TRUE(Shown(scroll->arrowLeftButton));
  EXPECT_TRUE(Shown(scroll->arrowRightButton));
  EXPECT_FALSE(MatchmakingShown());
  runner.Advance(0.35);
  // The scroll position counts in cards, so 1 means card 1 is centred, and a centred card's own
  // position is 0.
  EXPECT_NEAR(scroll->scroller->scrollPosition(), 1.0f, 1e-3f);
  EXPECT_NEAR(Card(1).currentPosition(), 0.0f, 1e-3f);
  // The centred card is full size, its neighbours smaller.
  runner.Frame();
  EXPECT_GT(Card(1).transform().localScale().x, Card(0).transform().localScale().x);

  // The right arrow steps to the last card, where only the left arrow is left.
  runner.Advance(0.5);
  scroll->arrowRightButton->ExecuteClick();
  EXPECT_EQ(scroll->Context()->SelectedIndex, 2);
  EXPECT_TRUE(Shown(scroll->arrowLeftButton));
  EXPECT_FALSE(Shown(scroll->arrowRightButton));
  // Two clicks with no frame between them go from 2 through 1 to 0: each step starts from the
  // selected index, not from the position the scroll has reached.
  scroll->arrowLeftButton->ExecuteClick();
  scroll->arrowLeftButton->ExecuteClick();
  EXPECT_EQ(scroll->Context()->SelectedIndex, 0);
  EXPECT_FALSE(Shown(scroll->arrowLeftButton));

  // A second tap on the now centred card starts the course choice's matchmaking.
  Profile::Instance().Coins = GreenParkFee;
  // Lets the scroll back finish, so that the tap lands on card 0 in the centre.
  runner.Advance(0.5);
  Tap(Card(0).gameObject());
  EXPECT_TRUE(MatchmakingShown());
  EXPECT_EQ(matchmaking->gameMode(), GameMode::Classic);
}

TEST_F(ChooseLevelTest, DraggingFadesTheArrowsOutAndTheSelectionBringsThemBack) {
  runner.Advance(1);
  EXPECT_FLOAT_EQ(ArrowAlpha(scroll->arrowRightButton), 1);
  // Brings the layout up to date before the card's rectangle is read, since the press has to land
  // on the card.
  engine::Canvas::ForceUpdateCanvases();
  const engine::Vector2 from = Card(0).GetComponent<engine::RectTransform>()->worldRect().center();
  engine::Input::InjectPointerPosition(from);
  runner.Frame();
  engine::Input::InjectMouseButton(0, true);
  runner.Frame();
  // Ten steps of 30 move the pointer 300 to the left, one step a frame, so the carousel sees a
  // drag and not one jump.
  for (int i = 1; i <= 10; ++i) {
    engine::Input::InjectPointerPosition(from - engine::Vector2(30.0f * static_cast<float>(i), 0));
    runner.Frame();
  }
  // The button is still held here: the arrows must stay faded out and disabled for as long as the
  // drag lasts.
  runner.Advance(0.4);
  EXPECT_FLOAT_EQ(ArrowAlpha(scroll->arrowRightButton), 0);
  EXPECT_FALSE(scroll->arrowRightButton->enabled());
  engine::Input::InjectMouseButton(0, false);
  runner.Advance(1);
  // Released past half a card: the next card is centred and its arrows come back.
  EXPECT_EQ(scroll->Context()->SelectedIndex, 1);
  EXPECT_TRUE(Shown(scroll->arrowLeftButton));
  EXPECT_FLOAT_EQ(ArrowAlpha(scroll->arrowLeftButton), 1);
  EXPECT_FLOAT_EQ(ArrowAlpha(scroll->arrowRightButton), 1);
}

TEST_F(ChooseLevelTest, ALockedCardCannotStartAndKeepsItsPlayersNumber) {
  // SetUp has already built the cards from unlocked levels, so the lock is set in the data and the
  // whole view is built again.
  levels.List[1].Locked = true;
  engine::Destroy(&canvas->gameObject());
  // Gives the destroyed canvas a frame to go before Build makes the next one.
  runner.Frame();
  Build(0.5f);
  Profile::Instance().Coins = 100000;
  EXPECT_TRUE(Card(1).lockedTransform->activeSelf());
  EXPECT_FALSE(Card(0).lockedTransform->activeSelf());
  // As with the card without an entry, one call centres and the second chooses. The coins are
  // plentiful, so only the lock can stop the start.
  scroll->SelectCell(1);
  runner.Advance(0.5);
  scroll->SelectCell(1);
  EXPECT_FALSE(MatchmakingShown());
  EXPECT_FALSE(NoCoinsShown());

  // Unlocked cards draw a new number from 100 to 299 every period; locked ones keep theirs.
  engine::Random::InitState(3);
  const std::string locked = Card(1).playersValueText->text;
  std::set<std::string> seen;
  for (int i = 0; i < 8; ++i) {
    // Advances by the 0.5 s period given to Build, so each pass can read a newly drawn number.
    runner.Advance(0.5);
    const int shown = std::stoi(Card(0).playersValueText->text);
    EXPECT_GE(shown, 100);
    EXPECT_LE(shown, 299);
    seen.insert(Card(0).playersValueText->text);
    EXPECT_EQ(Card(1).playersValueText->text, locked);
  }
  // Draws may repeat, so the test asks for at least five different numbers out of eight, not
  // eight.
  EXPECT_GT(seen.size(), 4u);
}

}  // namespace
}  // namespace golf::testing
