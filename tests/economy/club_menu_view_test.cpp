// The bag over the local game service: choosing, locked cards, upgrades, the panel move, the
// profile read when the bag opens, and the selections sent when it closes or the game pauses.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "economy/analytics_service.h"
#include "economy/ball_skin_view.h"
#include "economy/ball_top_skin_view.h"
#include "economy/club_characteristic.h"
#include "economy/club_menu_layout.h"
#include "economy/club_menu_view.h"
#include "economy/club_progress.h"
#include "economy/club_skin_panel_view.h"
#include "economy/club_skin_view.h"
#include "economy/club_top_bar.h"
#include "economy/club_top_bar_button.h"
#include "economy/club_top_skin_view.h"
#include "economy/club_upgrade_button.h"
#include "economy/i_analytics_event_sender.h"
#include "engine/audio/audio_controller.h"
#include "engine/audio/audio_backend.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/localization.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_button.h"
#include "model/profile.h"
#include "online/backend.h"
#include "tests/economy/screen_fixture.h"
#include "tests/economy/test_catalogue.h"

namespace golf::testing {
namespace {

// Keeps the event names and ignores their parameters, which is enough for tests that count events.
class RecordingSender : public IAnalyticsEventSender {
 public:
  // The member is a reference, so names go straight into the fixture's vector, where a test can
  // read them or clear them midway.
  explicit RecordingSender(std::vector<std::string>& events) : events(events) {}
  void Init() override {}
  void CustomEvent(const std::string& eventName, const engine::AnalyticsParams&) override { events.push_back(eventName); }

 private:
  std::vector<std::string>& events;
};

// Builds one bag per test on a signed-in profile and listens to that profile. Tests can then
// compare the cards, the shared club and ball records, and the profile changes that sending
// causes.
class ClubMenuViewTest : public ScreenTest {
 protected:
  void SetUp() override {
    LoginOrFail();
    std::vector<std::unique_ptr<IAnalyticsEventSender>> senders;
    senders.push_back(std::make_unique<RecordingSender>(analyticsEvents));
    analytics = std::make_unique<AnalyticsService>(std::move(senders));
    ClubMenuContent content = TestBagContent();
    content.backendCallbacks = Callbacks();
    content.analytics = analytics.get();
    // Taken before content is moved away. The pointers share their records with the bag, so a test
    // sees a change of IsActive or Level without asking the bag.
    clubs = content.clubList;
    balls = content.ballList;
    bag = BuildClubMenu(&canvasObject->transform(), std::move(content));
    bag->Init();
    // Subscribed after sign-in and Init, so changes announced during those two are not recorded.
    changed = Profile::Instance().ProfileChanged.Subscribe([this] {
      selectionsAtEachChange.push_back(Profile::Instance().SelectedClubs);
    });
  }
  // The bag goes first: closing it may still send selections, with this test's analytics.
  void TearDown() override {
    engine::DestroyImmediate(&bag->gameObject());
    // The callback writes into this fixture, so the subscription must end before the fixture does.
    changed.Dispose();
  }

  void Open() {
    bag->Show(true);
    runner.Frame();
  }
  // The local writes that closing causes are done when this returns, so tests can check them
  // without waiting for the service.
  void Close() {
    bag->Hide(true);
    runner.Frame();
  }

  // The index is the card's place in its panel; in Green Park 0 is Rain, 1 is Frost and 2 is the
  // locked Golden.
  ClubSkinView& ClubCard(SettingType setting, size_t index) {
    ClubSkinPanelView* panel = bag->skinClubElement(setting);
    EXPECT_NE(panel, nullptr);
    return *panel->skinClubContainer->GetChild(index)->gameObject().GetComponent<ClubSkinView>();
  }
  // The index matches balls->List here: 1 is Heavy and 2 is the locked Spiky.
  BallSkinView& BallCard(size_t index) {
    return *bag->skinBallElement(BallSection::Balls)
                ->skinClubContainer->GetChild(index)
                ->gameObject()
                .GetComponent<BallSkinView>();
  }
  // Needs the setting as well as the name, because Frost exists for both Green Park and Death
  // Valley. It returns the shared record itself, so a reference taken once shows later changes; an
  // unknown name throws and fails the test.
  ClubData& ClubNamed(SettingType setting, const std::string& name) {
    for (ClubData& club : clubs->List) {
      if (club.LevelSetting == setting && club.Name == name) return club;
    }
    throw std::logic_error("no club " + name);
  }
  std::vector<std::string> TopClubNames() const {
    std::vector<std::string> names;
    for (auto* card : bag->topClubSkinElements()) names.push_back(card->Name());
    return names;
  }
  std::vector<std::string> TopBallNames() const {
    std::vector<std::string> names;
    for (auto* card : bag->topBallSkinElements()) names.push_back(card->Name());
    return names;
  }
  // The frame after the tap lets the containers switch. A failing ASSERT_EQ leaves just this
  // helper, so the calling test goes on.
  void SwitchToBalls() {
    Tap(bag->clubTopBar->buttonBalls->gameObject());
    runner.Frame();
    ASSERT_EQ(bag->currentTab(), ClubBallTab::Balls);
  }
  // Each selection call writes the answer into the profile and announces it.
  void WaitForAnswers(size_t changes) {
    // One sent selection gives 2 changes, the local write and the answer; two selections give 4.
    EXPECT_TRUE(RunUntil([&] { return selectionsAtEachChange.size() >= changes; }));
  }

  std::unique_ptr<AnalyticsService> analytics;
  std::vector<std::string> analyticsEvents;
  std::shared_ptr<ClubList> clubs;
  std::shared_ptr<BallList> balls;
  // Not owned here: the bag lives on its game object, which TearDown destroys.
  ClubMenuView* bag = nullptr;
  // Holds a full copy of SelectedClubs per ProfileChanged. Sending a ball adds entries too, so the
  // size counts changes of both kinds.
  std::vector<std::map<std::string, std::string>> selectionsAtEachChange;
  engine::Subscription changed;
};

TEST_F(ClubMenuViewTest, OpensWithTheProfilesChoicesAndShowsTheCards) {
  // The new profile on the service: Rain for Green Park, Dune for Death Valley, ball Speed.
  Open();
  // Winterland has cards but no chosen club, so the top row holds two cards for three panels.
  EXPECT_EQ(TopClubNames(), (std::vector<std::string>{"Rain", "Dune"}));
  EXPECT_EQ(bag->topClubSkinElements()[1]->groupName->Term, "General/Death Valley");
  ClubSkinView& rain = ClubCard(SettingType::GreenPark, 0);
  EXPECT_EQ(rain.Name(), "Rain");
  EXPECT_TRUE(rain.IsSelected());
  EXPECT_TRUE(rain.checkedImage->activeSelf());
  EXPECT_FALSE(ClubCard(SettingType::GreenPark, 1).checkedImage->activeSelf());
  EXPECT_EQ(rain.powerCharacteristic->currentValue(), ClubNamed(SettingType::GreenPark, "Rain").Power);
  // Three panels in setting order, with their titles.
  EXPECT_EQ(bag->skinClubElement(SettingType::Winterland)->title->Term, "General/Winterland");
  EXPECT_EQ(bag->skinClubElement(SettingType::Winterland)->skinClubContainer->childCount(), 2u);

  // A profile choice the catalogue does not know, or of an unknown setting, changes nothing.
  Close();
  // Set between Close and Open, since opening is when the profile is read. Frost is taken for
  // Green Park; Moon is no known setting and Nope no known club, so Death Valley keeps Dune from
  // before.
  Profile::Instance().SelectedClubs = {{"GreenPark", "Frost"}, {"Moon", "Rain"}, {"DeathValley", "Nope"}};
  Profile::Instance().CurrentBall = "Heavy";
  Open();
  EXPECT_EQ(TopClubNames(), (std::vector<std::string>{"Frost", "Dune"}));
  SwitchToBalls();
  // The chosen ball comes first; Fire and Confetti come from the other ball sections and do not
  // depend on CurrentBall.
  EXPECT_EQ(TopBallNames(), (std::vector<std::string>{"Heavy", "Fire", "Confetti"}));
  EXPECT_TRUE(BallCard(1).IsSelected());
}

TEST_F(ClubMenuViewTest, TappingCardsChoosesOnePerSettingAndLockedCardsStayOut) {
  Open();
  // Choosing Frost must also switch Rain off, as a setting has at most one active club.
  Tap(ClubCard(SettingType::GreenPark, 1).gameObject());  // Frost
  EXPECT_TRUE(ClubNamed(SettingType::GreenPark, "Frost").IsActive);
  EXPECT_FALSE(ClubNamed(SettingType::GreenPark, "Rain").IsActive);
  EXPECT_TRUE(ClubNamed(SettingType::DeathValley, "Dune").IsActive) << "other settings keep their choice";
  EXPECT_EQ(TopClubNames(), (std::vector<std::string>{"Frost", "Dune"}));
  EXPECT_TRUE(ClubCard(SettingType::GreenPark, 1).checkedImage->activeSelf());
  EXPECT_FALSE(ClubCard(SettingType::GreenPark, 0).checkedImage->activeSelf());
  // This event belongs to the tap itself; the selection goes to the service later, when the bag
  // closes.
  EXPECT_EQ(analyticsEvents, (std::vector<std::string>{"club_changed"}));

  // Golden is locked: shown with its lock, no ratings, and a tap does nothing.
  ClubSkinView& golden = ClubCard(SettingType::GreenPark, 2);
  EXPECT_TRUE(golden.IsLocked());
  EXPECT_TRUE(golden.lockedImage->activeSelf());
  EXPECT_FALSE(golden.characteristicPanel->activeSelf());
  EXPECT_FALSE(golden.clubProgress()->gameObject().activeSelf());
  // Both flags are checked below because a tap on a locked card must neither choose Golden nor
  // clear Frost.
  Tap(golden.gameObject());
  EXPECT_FALSE(ClubNamed(SettingType::GreenPark, "Golden").IsActive);
  EXPECT_TRUE(ClubNamed(SettingType::GreenPark, "Frost").IsActive);

  // Balls: the same within the ball section; trails and hole effects show locked on top.
  SwitchToBalls();
  // Asks for activeInHierarchy because the tab switch turns off the container above the cards,
  // which a card's own flag would not show.
  EXPECT_TRUE(bag->topClubSkinElements().front()->gameObject().activeInHierarchy() == false);
  ASSERT_EQ(bag->topBallSkinElements().size(), 3u);
  EXPECT_FALSE(bag->topBallSkinElements()[0]->IsLocked());
  EXPECT_TRUE(bag->topBallSkinElements()[1]->IsLocked());
  EXPECT_TRUE(bag->topBallSkinElements()[2]->lockedImage->activeSelf());
  Tap(BallCard(2).gameObject());  // Spiky, locked
  EXPECT_FALSE(balls->List[2].IsActive);
  Tap(BallCard(1).gameObject());  // Heavy
  EXPECT_TRUE(balls->List[1].IsActive);
  EXPECT_FALSE(balls->List[0].IsActive);
  EXPECT_EQ(TopBallNames(), (std::vector<std::string>{"Heavy", "Fire", "Confetti"}));
  EXPECT_TRUE(BallCard(1).checkedImage->activeSelf());
  EXPECT_FALSE(BallCard(2).nameText->gameObject().activeSelf());
}

TEST_F(ClubMenuViewTest, FullCardsUpgradeFromLevelTwoToThree) {
  Open();
  ClubSkinView& rain = ClubCard(SettingType::GreenPark, 0);
  ClubProgress& progress = *rain.clubProgress();
  // Rain holds 5 cards where level 2 needs 4, so it can be upgraded and the button with its price
  // appears.
  EXPECT_EQ(progress.cardsText->text, "5/4");
  EXPECT_EQ(progress.Level(), 2);
  EXPECT_TRUE(rain.IsUpgrade());
  EXPECT_EQ(rain.upgradeButton->upgradePriceText->text, "1500");
  EXPECT_FALSE(progress.gameObject().activeSelf()) << "the upgrade button takes the progress's place";
  EXPECT_TRUE(bag->topClubSkinElements()[0]->upgradeImage->activeSelf());
  EXPECT_FALSE(bag->topClubSkinElements()[1]->upgradeImage->activeSelf());
  EXPECT_FALSE(ClubCard(SettingType::GreenPark, 1).IsUpgrade());

  const int coins = Profile::Instance().Coins;
  Tap(*rain.upgradeButton->upgradeButton);
  EXPECT_TRUE(progress.gameObject().activeSelf()) << "the bar empties while the upgrade runs";
  // The tap only starts the upgrade. Level and cards in the record change once it has run, so the
  // level is still 2 here.
  EXPECT_EQ(ClubNamed(SettingType::GreenPark, "Rain").Level, 2);
  runner.Advance(0.45);
  const ClubData& club = ClubNamed(SettingType::GreenPark, "Rain");
  // The upgrade uses up the 4 needed cards: 5 less 4 leaves 1. Level 3 asks for 10, hence 1/10 and
  // no further upgrade on offer.
  EXPECT_EQ(club.Level, 3);
  EXPECT_EQ(club.Cards, 1);
  EXPECT_EQ(progress.cardsText->text, "1/10");
  EXPECT_EQ(progress.levelText->text, "3");
  EXPECT_FALSE(rain.IsUpgrade());
  EXPECT_FALSE(bag->topClubSkinElements()[0]->upgradeImage->activeSelf());
  // The top card shows the same club through its own progress view, which has to follow as well.
  EXPECT_EQ(bag->topClubSkinElements()[0]->clubProgress()->cardsText->text, "1/10");
  // Only the bag's records change: no coins, no service call.
  EXPECT_EQ(Profile::Instance().Coins, coins);
  EXPECT_TRUE(selectionsAtEachChange.empty());
}

TEST_F(ClubMenuViewTest, ClosingSendsOneSelectionPerChangedSettingGreenParkFirst) {
  Open();
  Close();
  EXPECT_TRUE(selectionsAtEachChange.empty()) << "closing without a change sends nothing";

  Open();
  // With Death Valley tapped first, the sending order checked below cannot come from the order of
  // the taps.
  Tap(ClubCard(SettingType::DeathValley, 1).gameObject());  // Frost for Death Valley
  Tap(ClubCard(SettingType::GreenPark, 1).gameObject());    // Frost for Green Park
  // Drops the events of the two taps, so the two expected below come from closing.
  analyticsEvents.clear();
  Close();
  // Written into the profile one setting at a time, Green Park first, each followed by its call.
  ASSERT_EQ(selectionsAtEachChange.size(), 2u);
  // The first snapshot has the new Green Park club beside the old Dune, which shows that the
  // settings were written in separate steps.
  EXPECT_EQ(selectionsAtEachChange[0].at("GreenPark"), "Frost");
  EXPECT_EQ(selectionsAtEachChange[0].at("DeathValley"), "Dune");
  EXPECT_EQ(selectionsAtEachChange[1].at("DeathValley"), "Frost");
  EXPECT_EQ(analyticsEvents, (std::vector<std::string>{"club_changed", "club_changed"}));
  // Two local writes plus two answers make 4 changes.
  WaitForAnswers(4);
  ExpectNoDialogs();

  // The service kept both: a new sign-in brings them back.
  Profile::Instance().SelectedClubs.clear();
  // The local choices were cleared just before, so what the profile holds after this came from the
  // service.
  LoginOrFail();
  EXPECT_EQ(Profile::Instance().SelectedClubs,
            (std::map<std::string, std::string>{{"GreenPark", "Frost"}, {"DeathValley", "Frost"}}));

  // Open and close again: the profile already holds the choices.
  selectionsAtEachChange.clear();
  Open();
  Close();
  EXPECT_TRUE(selectionsAtEachChange.empty());
}

// Each chosen club goes out under its own setting, also when an earlier setting has none.
TEST_F(ClubMenuViewTest, ASettingWithoutAChosenClubLeavesTheOthersUnderTheirOwnName) {
  // A Green Park choice could come from the active flag or from the profile, so the flag is
  // cleared here and the entry is left out below.
  for (ClubData& club : clubs->List) {
    if (club.LevelSetting == SettingType::GreenPark) club.IsActive = false;
  }
  Profile::Instance().SelectedClubs = {{"DeathValley", "Dune"}};
  Open();
  EXPECT_EQ(TopClubNames(), (std::vector<std::string>{"Dune"}));
  Tap(ClubCard(SettingType::DeathValley, 1).gameObject());  // Frost
  Close();
  ASSERT_EQ(selectionsAtEachChange.size(), 1u);
  // Compares the whole map, so a stray GreenPark entry would fail the test too.
  EXPECT_EQ(selectionsAtEachChange[0], (std::map<std::string, std::string>{{"DeathValley", "Frost"}}));
  WaitForAnswers(2);
  ExpectNoDialogs();
  EXPECT_EQ(Profile::Instance().SelectedClubs.at("DeathValley"), "Frost");
}

TEST_F(ClubMenuViewTest, TheBallIsSentWhenTheGameGoesToTheBackground) {
  Open();
  SwitchToBalls();
  Tap(BallCard(1).gameObject());  // Heavy
  // The tap has changed only the bag's record; the profile keeps Speed until the pause sends the
  // choice.
  EXPECT_EQ(Profile::Instance().CurrentBall, "Speed");
  // The profile is written during this call, so the check after it needs no frame.
  runner.engine().SetApplicationPaused(true);
  EXPECT_EQ(Profile::Instance().CurrentBall, "Heavy");
  EXPECT_EQ(analyticsEvents, (std::vector<std::string>{"ball_changed"}));
  runner.engine().SetApplicationPaused(false);
  WaitForAnswers(2);
  ExpectNoDialogs();

  // Closing later has nothing left to send.
  Close();
  EXPECT_EQ(selectionsAtEachChange.size(), 2u);
  Profile::Instance().CurrentBall.clear();
  LoginOrFail();
  EXPECT_EQ(Profile::Instance().CurrentBall, "Heavy");
}

TEST_F(ClubMenuViewTest, TopCardsBringTheirPanelToTheTop) {
  Open();
  engine::Transform& list = *bag->categoryClubContainer;
  ClubSkinPanelView* greenPark = bag->skinClubElement(SettingType::GreenPark);
  ClubSkinPanelView* deathValley = bag->skinClubElement(SettingType::DeathValley);
  // Lets the layout place the panels, so that the y read next is a settled position.
  runner.Frame();
  const float topY = greenPark->GetComponent<engine::RectTransform>()->anchoredPosition.y;

  // The panel already on top does not move.
  Tap(bag->topClubSkinElements()[0]->gameObject());
  EXPECT_FALSE(bag->IsPanelMoving());

  Tap(bag->topClubSkinElements()[1]->gameObject());
  EXPECT_TRUE(bag->IsPanelMoving());
  // While it moves, the panel is out of the layout, which would otherwise place it itself.
  EXPECT_TRUE(deathValley->layoutElement->ignoreLayout);
  // A second tap while it moves changes nothing.
  Tap(bag->topClubSkinElements()[0]->gameObject());
  runner.Advance(0.3);
  EXPECT_FALSE(bag->IsPanelMoving());
  EXPECT_FALSE(deathValley->layoutElement->ignoreLayout);
  size_t deathValleyIndex = deathValley->transform().GetSiblingIndex();
  EXPECT_EQ(deathValleyIndex, 0u);
  // Back under the layout, the panel gets one more frame before its position is compared; the 0.5
  // allows for small differences.
  runner.Frame();
  EXPECT_NEAR(deathValley->GetComponent<engine::RectTransform>()->anchoredPosition.y, topY, 0.5f);
  // Y grows upwards, so the panel that was pushed down has the smaller value.
  EXPECT_LT(greenPark->GetComponent<engine::RectTransform>()->anchoredPosition.y, topY);
  // The spacer is hidden again and is no panel.
  for (size_t i = 0; i < list.childCount(); ++i) {
    engine::GameObject& child = list.GetChild(i)->gameObject();
    if (child.name == "fakeResizer") {
      EXPECT_FALSE(child.activeSelf());
    }
  }
}

TEST_F(ClubMenuViewTest, TabsSwitchAtTheEndOfTheFrameWithTheirColours) {
  // May be null; the sound checks are then skipped and the rest of the test still runs.
  auto* recorder = engine::AudioController::recorder();
  Open();
  ClubTopBar& bar = *bag->clubTopBar;
  EXPECT_TRUE(bar.buttonClubs->backgroundActive->gameObject().activeSelf());
  EXPECT_EQ(bar.buttonBalls->label->color, ClubTopBarButton::InactiveLabelColor);
  const size_t played = recorder ? recorder->playedItems().size() : 0;
  bar.SetActiveBalls();
  // The tab value changes at once but the containers only with the frame, so code that reads both
  // in between sees them differ.
  EXPECT_EQ(bag->currentTab(), ClubBallTab::Balls);
  EXPECT_TRUE(bag->topClubCategoryContainer->gameObject().activeSelf()) << "switches after the frame";
  runner.Frame();
  EXPECT_FALSE(bag->topClubCategoryContainer->gameObject().activeSelf());
  EXPECT_TRUE(bag->categoryBallContainer->gameObject().activeSelf());
  EXPECT_EQ(bar.buttonBalls->label->color, ClubTopBarButton::ActiveLabelColor);
  EXPECT_FALSE(bar.buttonBalls->backgroundInactive->gameObject().activeSelf());
  if (recorder) {
    ASSERT_GT(recorder->playedItems().size(), played);
    EXPECT_EQ(recorder->playedItems().back(), "Tap");
  }
  bar.SetActiveBalls();  // the tab that is up: nothing to do
  runner.Frame();
  EXPECT_EQ(bag->currentTab(), ClubBallTab::Balls);
  // This call switches without waiting for a frame: tab and container are both checked with no
  // Frame in between.
  bag->SetActiveClubsFromMainMenu();
  EXPECT_EQ(bag->currentTab(), ClubBallTab::Clubs);
  EXPECT_TRUE(bag->categoryClubContainer->gameObject().activeSelf());
}

}  // namespace
}  // namespace golf::testing
