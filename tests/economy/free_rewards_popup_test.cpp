// The free rewards popup over the timer service, the ads service with the simulated ads SDK and
// the local game service: panel states, countdowns, a watched ad's reward flying to the top bar,
// the not-enough-coins view and the main menu's button.
#include <memory>
#include <string>
#include <vector>

#include "economy/ads_button.h"
#include "economy/ads_service.h"
#include "economy/free_rewards_button.h"
#include "economy/free_rewards_layout.h"
#include "economy/free_rewards_panel.h"
#include "economy/free_rewards_popup.h"
#include "economy/no_coins_menu.h"
#include "economy/reward_flight.h"
#include "economy/timer_service.h"
#include "engine/core/log.h"
#include "engine/platform/simulated_rewarded_ads.h"
#include "engine/ui/image.h"
#include "engine/ui/localization.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_popup.h"
#include "engine/ui/ui_view.h"
#include "model/profile.h"
#include "tests/economy/screen_fixture.h"

namespace golf::testing {
namespace {

constexpr int64_t LadderPeriod = 86400;  // the service's "Timers"/"AdsLadder"
// 3726 s before a ladder period ends: after the first tick 3725 s are left.
constexpr int64_t StartTime = LadderPeriod * 19676 - 3726;
// The division truncates: StartTime is 1700002674, 3726 s short of 19676 * 86400, which gives
// period 19675. AdFirst to AdFourth hold such numbers, so an ad counts as watched when its number
// equals the current period.
constexpr int32_t Period = static_cast<int32_t>(StartTime / LadderPeriod);

// The arguments of one Show call. The transforms are borrowed and are compared by address to tell
// which button a reward left and which counter it went to.
struct Flight {
  RewardType type;
  engine::Transform* from;
  engine::Transform* to;
  int count;
};

// Replaces the flying icons with a list, so a test can wait for a reward and check its type, ends
// and count without playing an animation.
class RecordingFlight : public IRewardFlight {
 public:
  void Show(RewardType type, engine::Transform* from, engine::Transform* to, int count) override {
    flights.push_back({type, from, to, count});
  }
  std::vector<Flight> flights;
};

// Stands in for the main menu's top bar: two counter icons in the top corner.
class StandInTopBar : public IRewardCounters {
 public:
  // Two separate objects, so a flight to the wrong counter shows as a different address.
  explicit StandInTopBar(engine::Transform* canvas) {
    coins = &engine::CreateUIObject("Coins", canvas)->transform();
    gems = &engine::CreateUIObject("Gems", canvas)->transform();
  }
  engine::Transform* Coins() override { return coins; }
  engine::Transform* Gems() override { return gems; }
  engine::Transform* coins;
  engine::Transform* gems;
};

// Sets up the chain the popup depends on: a signed-in profile, the timer and ads services, then
// the registered popup content. Tests steer the panels either by real ads through the SDK or by
// writing the profile and raising its change event.
class FreeRewardsPopupTest : public ScreenTest {
 protected:
  FreeRewardsPopupTest() : ScreenTest(StartTime) {}

  void SetUp() override {
    // Just the two captions the countdown checks read; the time left is appended to them.
    engine::LocalizationManager::AddLanguage("English", {{"MainMenu/GetMoreIn", "Get more in"},
                                                         {"MainMenu/ResetIn", "Reset in"}});
    engine::LocalizationManager::SetCurrentLanguage("English");
    // Signing in comes before the services are initialised, because they work on the profile it
    // fills.
    LoginOrFail();
    engine::SimulatedAdsOptions options;
    options.placements = {"AdFreeCoins", "RewardedVideo_1", "RewardedVideo_2", "RewardedVideo_3", "RewardedVideo_4"};
    sdk = std::make_shared<engine::SimulatedRewardedAds>(options);
    engine::GameObject* services = engine::GameObject::Create("Services");
    timer = services->AddComponent<TimerService>();
    ads = services->AddComponent<AdsService>(sdk, Callbacks());
    runner.Frame();
    timer->Init();
    ads->Init();
    topBar = std::make_unique<StandInTopBar>(&canvasObject->transform());
    FreeRewardsContent content;
    // The content takes plain pointers to the flight recorder and the top bar. Both are fixture
    // members, so they outlive the popup's use in the test body.
    content.rewardMoveParticles = &flight;
    content.topBar = topBar.get();
    content.backendCallbacks = Callbacks();
    RegisterFreeRewardsPopup(content);
  }
  // The language tables are static, so they are emptied for whichever test runs next.
  void TearDown() override { engine::LocalizationManager::Clear(); }

  // Shows the popup from the registered content and gives it one frame before handing out its
  // component. Content that differs from SetUp's has to be registered before this call.
  FreeRewardsPopup& OpenPopup() {
    engine::UIPopup* shown = engine::UIPopup::ShowPopup(FreeRewardsPopup::PopupName, true);
    EXPECT_NE(shown, nullptr);
    runner.Frame();
    return *shown->GetComponent<FreeRewardsPopup>();
  }
  // The first `watched` ladder ads were watched in this period.
  void WatchedInThisPeriod(int watched) {
    Profile& p = Profile::Instance();
    int32_t* ads[] = {&p.AdFirst, &p.AdSecond, &p.AdThird, &p.AdFourth};
    // With watched = 2 the four fields become 19675, 19675, 19674, 19674: the last two belong to
    // the previous period and count as not watched.
    for (int i = 0; i < 4; ++i) *ads[i] = i < watched ? Period : Period - 1;
    // The fields were written directly and only on the client, so the event has to be raised by
    // hand for the panels to recompute their states.
    p.ProfileChanged();
  }
  // Reads the states in panel order, so a whole ladder can be compared with one expected list.
  std::vector<PanelState> LadderStates(const FreeRewardsPopup& popup) const {
    std::vector<PanelState> states;
    for (FreeRewardsPanel* panel : popup.prizePanels) states.push_back(panel->CurrentPanelState);
    return states;
  }

  std::shared_ptr<engine::SimulatedRewardedAds> sdk;
  TimerService* timer = nullptr;
  AdsService* ads = nullptr;
  RecordingFlight flight;
  std::unique_ptr<StandInTopBar> topBar;
};

using S = PanelState;

TEST_F(FreeRewardsPopupTest, PanelsFollowTheAdsWatchedInThisPeriod) {
  runner.Advance(1.1);  // every placement has loaded
  // Capturing starts just before the popup opens, so the timestamp message cannot stem from the
  // start-up.
  engine::ScopedLogCapture log;
  FreeRewardsPopup& popup = OpenPopup();
  // Opening the popup asks the service for its clock.
  EXPECT_TRUE(RunUntil([&] { return log->Contains("Received new timestamp from server: " + std::to_string(StartTime)); }));
  struct Case {
    int watched;
    std::vector<PanelState> states;
    std::vector<bool> received;
  };
  // The first ad not yet watched is Ready and those after it are Locked. With two watched that
  // gives Received, Received, Ready, Locked; with four there is nothing left to open.
  const Case cases[] = {
      {0, {S::Ready, S::Locked, S::Locked, S::Locked}, {false, false, false, false}},
      {2, {S::Received, S::Received, S::Ready, S::Locked}, {true, true, false, false}},
      {4, {S::Received, S::Received, S::Received, S::Received}, {true, true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.watched);
    WatchedInThisPeriod(c.watched);
    EXPECT_EQ(LadderStates(popup), c.states);
    for (size_t i = 0; i < 4; ++i) {
      FreeRewardsPanel& panel = *popup.prizePanels[i];
      EXPECT_EQ(panel.receivedText->activeSelf(), c.received[i]);
      EXPECT_EQ(panel.adsButton->State(), c.states[i]);
      const bool open = c.states[i] != S::Locked;
      // A Received panel keeps the ready picture; the locked one is used for Locked alone.
      EXPECT_EQ(panel.panelImage->sprite, open ? panel.readySprite : panel.lockedSprite);
    }
  }
  // A new profile's free coins can be claimed at once.
  EXPECT_EQ(popup.freeCoinsAdButton->State(), S::Ready);
  EXPECT_TRUE(popup.activeStateTransforms.front()->activeSelf());
  EXPECT_FALSE(popup.inactiveStateTransforms.front()->activeSelf());
}

TEST_F(FreeRewardsPopupTest, CountdownsShowTheTimeLeftAndANewPeriodOpensTheLadder) {
  // Counted from the profile's own timestamp, so that this countdown and the ladder's both stand
  // at 3726 s and pass through the same values.
  Profile::Instance().FreeCoinsNext = Profile::Instance().Timestamp + 3726;
  Profile::Instance().ProfileChanged();
  FreeRewardsPopup& popup = OpenPopup();
  WatchedInThisPeriod(3);
  runner.Advance(1.0);
  runner.Frame();
  // One tick leaves 3725 s = 1 * 3600 + 2 * 60 + 5.
  EXPECT_EQ(popup.freeCoinsAdText->text, "Get more in 1h 2min 5s");
  // The ladder's text leaves the seconds out and ends in a space, which the comparison includes.
  EXPECT_EQ(popup.resetInText->text, "Reset in 1h 2min ");
  EXPECT_EQ(popup.freeCoinsAdButton->State(), S::Locked);
  EXPECT_FALSE(popup.activeStateTransforms.front()->activeSelf());
  EXPECT_TRUE(popup.inactiveStateTransforms.front()->activeSelf());
  EXPECT_EQ(LadderStates(popup), (std::vector<PanelState>{S::Received, S::Received, S::Received, S::Ready}));

  // The period ends: the ladder starts again from its first ad. (Its first second reads a whole
  // day, which shows no hours or minutes.)
  runner.Advance(3726.0, 20.0);
  runner.Frame();
  // The profile was not touched: its numbers 19675 and 19674 simply no longer match the new period
  // 19676, so no ad counts as watched.
  EXPECT_EQ(LadderStates(popup), (std::vector<PanelState>{S::Ready, S::Locked, S::Locked, S::Locked}));
  EXPECT_EQ(popup.resetInText->text, "Reset in 23h 59min ");
  EXPECT_EQ(popup.freeCoinsAdButton->State(), S::Ready) << "the free coins time has come too";
}

TEST_F(FreeRewardsPopupTest, AWatchedAdFliesItsRewardToTheTopBar) {
  runner.Advance(1.1);
  FreeRewardsPopup& popup = OpenPopup();
  AdsButton& first = *popup.prizePanels[0]->adsButton;
  ASSERT_EQ(first.State(), S::Ready);
  // Read before the ad, so the check below measures the gain and does not rely on a starting
  // balance.
  const int32_t coins = Profile::Instance().Coins;

  Tap(first.Adbuttow->gameObject());
  ASSERT_TRUE(sdk->IsShowing());
  // While its ad is on screen the button shows the loading picture and cannot start a second one.
  EXPECT_EQ(first.State(), S::Unavailable);
  EXPECT_TRUE(first.LoadingImage->activeSelf());
  runner.Advance(5.1, 0.25);
  ASSERT_TRUE(sdk->PressClose());
  // Closing the ad does not fly the reward at once. The service has to grant it first, and that
  // answer comes from another thread.
  ASSERT_TRUE(RunUntil([&] { return !flight.flights.empty(); }));
  ExpectNoDialogs();
  ASSERT_EQ(flight.flights.size(), 1u) << "50 coins and nothing else";
  EXPECT_EQ(flight.flights[0].type, RewardType::Coins);
  EXPECT_EQ(flight.flights[0].from, &first.transform());
  EXPECT_EQ(flight.flights[0].to, topBar->coins);
  // The 50 coins are flown with a count of 5, not 50; the profile receives the full amount.
  EXPECT_EQ(flight.flights[0].count, 5);
  EXPECT_EQ(Profile::Instance().Coins, coins + 50);
  EXPECT_EQ(LadderStates(popup), (std::vector<PanelState>{S::Received, S::Ready, S::Locked, S::Locked}));

  // The second ladder ad gives coins again, the third gems, which fly to the gems counter.
  for (size_t panel : {1u, 2u}) {
    runner.Advance(1.1, 0.25);  // the placement loads its next ad
    Tap(popup.prizePanels[panel]->adsButton->Adbuttow->gameObject());
    runner.Advance(5.1, 0.25);
    ASSERT_TRUE(sdk->PressClose());
    // One flight per watched ad: panel 1 waits for two in total, panel 2 for three.
    ASSERT_TRUE(RunUntil([&] { return flight.flights.size() == panel + 1; }));
  }
  ExpectNoDialogs();
  EXPECT_EQ(flight.flights[1].type, RewardType::Coins);
  EXPECT_EQ(flight.flights[2].type, RewardType::Gems);
  EXPECT_EQ(flight.flights[2].from, &popup.prizePanels[2]->adsButton->transform());
  EXPECT_EQ(flight.flights[2].to, topBar->gems);
  EXPECT_EQ(LadderStates(popup), (std::vector<PanelState>{S::Received, S::Received, S::Received, S::Ready}));
}

TEST_F(FreeRewardsPopupTest, AdEventsOfOtherPlacementsAreReportedAndIgnored) {
  runner.Advance(1.1);
  FreeRewardsPopup& popup = OpenPopup();
  engine::ScopedLogCapture log;
  // Raises the ads service's start event by hand with a placement that no button has. The popup
  // logs an error and leaves its panels as they were.
  ads->OnAdDidStart("Somewhere");
  EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "Unknown placementIdSomewhere"));
  EXPECT_EQ(LadderStates(popup), (std::vector<PanelState>{S::Ready, S::Locked, S::Locked, S::Locked}));
  // 7 is a value SetState has no look for; it throws instead of leaving the button half changed.
  EXPECT_THROW(popup.freeCoinsAdButton->SetState(static_cast<PanelState>(7)), std::out_of_range);
}

TEST_F(FreeRewardsPopupTest, ButtonsLookTheirState) {
  runner.Advance(1.1);
  AdsButton& button = *OpenPopup().freeCoinsAdButton;
  struct Case {
    PanelState state;
    bool caption, loading, buttonShown, clickable, readyLook;
  };
  // Ready alone is clickable and uses the ready pictures. Unavailable swaps the caption for the
  // loading picture, Received hides the button but keeps the caption, and Locked keeps both but
  // takes no clicks.
  const Case cases[] = {{S::Ready, true, false, true, true, true},
                        {S::Unavailable, false, true, true, false, false},
                        {S::Received, true, false, false, false, false},
                        {S::Locked, true, false, true, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    button.SetState(c.state);
    EXPECT_EQ(button.getText->activeSelf(), c.caption);
    EXPECT_EQ(button.LoadingImage->activeSelf(), c.loading);
    EXPECT_EQ(button.Adbuttow->gameObject().activeSelf(), c.buttonShown);
    EXPECT_EQ(button.Adbuttow->interactable, c.clickable);
    EXPECT_EQ(button.buttonImage->sprite, c.readyLook ? button.buttonReadySprite : button.buttonLockedSprite);
    EXPECT_EQ(button.videoImage->sprite, c.readyLook ? button.videoReadySprite : button.videoLockedSprite);
  }
}

TEST_F(FreeRewardsPopupTest, AButtonWithoutAReadyAdWaitsForTheNextRecomputation) {
  // Without the timestamp request, whose answer would recompute the states at once.
  FreeRewardsContent content;
  // Registering again replaces the content from SetUp. This one has no backend callbacks, so
  // opening the popup sends no request.
  content.rewardMoveParticles = &flight;
  content.topBar = topBar.get();
  RegisterFreeRewardsPopup(content);
  FreeRewardsPopup& popup = OpenPopup();  // nothing has loaded yet
  EXPECT_EQ(popup.prizePanels[0]->adsButton->State(), S::Unavailable);
  // A tap on an unavailable button must not reach the SDK, which has no ad to show yet.
  Tap(popup.prizePanels[0]->adsButton->Adbuttow->gameObject());
  EXPECT_FALSE(sdk->IsShowing());
  runner.Advance(1.1);
  // By now the placement has loaded. The event makes the popup work out its states again, and the
  // first button turns from Unavailable to Ready.
  Profile::Instance().ProfileChanged();
  EXPECT_EQ(popup.prizePanels[0]->adsButton->State(), S::Ready);
}

TEST_F(FreeRewardsPopupTest, NoCoinsViewOpensThePopupOnlyWhileARewardIsLeft) {
  engine::GameObject* go = engine::CreateUIObject("NoCoins", &canvasObject->transform());
  // Kept inactive until both buttons are assigned, so the menu finds them when it is activated.
  go->SetActive(false);
  go->AddComponent<engine::UIView>();
  auto* menu = go->AddComponent<NoCoinsMenu>();
  menu->getCoinsButton = engine::CreateUIObject("GetCoins", &go->transform())->AddComponent<engine::UIButton>();
  menu->backButton = engine::CreateUIObject("Back", &go->transform())->AddComponent<engine::UIButton>();
  go->SetActive(true);
  runner.Frame();

  struct Case {
    bool freeCoins;
    int watched;
    bool popupShown;
  };
  // Either source alone opens the popup: the free coins with a finished ladder, or one ladder ad
  // left without free coins. The case with nothing left comes last because the check below
  // dereferences the popup, which the earlier clicks have created.
  const Case cases[] = {{true, 4, true}, {false, 3, true}, {false, 4, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.watched);
    // 0 lies in the past, so the coins can be claimed; 1000 s ahead they cannot.
    Profile::Instance().FreeCoinsNext = c.freeCoins ? 0 : Profile::Instance().Timestamp + 1000;
    WatchedInThisPeriod(c.watched);
    // Hides the popup of the previous case, so its visibility below results from this case's
    // click. In the first case there may be none yet.
    if (engine::UIPopup* popup = engine::UIPopup::Get(FreeRewardsPopup::PopupName)) popup->Hide(true);
    menu->Show(true);
    runner.Frame();
    menu->getCoinsButton->ExecuteClick();
    runner.Frame();
    // The menu closes whether or not the popup opens.
    EXPECT_TRUE(menu->view().IsHidden());
    EXPECT_EQ(engine::UIPopup::Get(FreeRewardsPopup::PopupName)->IsVisible(), c.popupShown);
  }
  menu->Show(true);
  runner.Frame();
  menu->backButton->ExecuteClick();
  EXPECT_TRUE(menu->view().IsHidden());
}

TEST_F(FreeRewardsPopupTest, MainMenuButtonPulsesWhileTheLadderIsOpen) {
  engine::GameObject* go = engine::CreateUIObject("FreeRewardsButton", &canvasObject->transform());
  auto* button = go->AddComponent<FreeRewardsButton>();
  button->uiButton = go->AddComponent<engine::UIButton>();
  engine::GameObject* on = engine::CreateUIObject("On", &go->transform());
  engine::GameObject* off = engine::CreateUIObject("Off", &go->transform());
  button->availableStateTransforms = {on};
  button->unavailableStateTransforms = {off};
  // The second true checks that the pulse starts again after it was stopped.
  for (bool available : {true, false, true}) {
    button->SetState(available);
    EXPECT_EQ(on->activeSelf(), available);
    EXPECT_EQ(off->activeSelf(), !available);
    EXPECT_EQ(button->uiButton->IsLoopAnimationPlaying(), available);
  }
}

}  // namespace
}  // namespace golf::testing
