// The main menu: the free rewards popup by name, the support badge, the mode sounds, the
// language buttons and the ball preview under taps and drags.
#include <gtest/gtest.h>

#include <cmath>

#include "app/language_button.h"
#include "app/main_menu_ball_render.h"
#include "app/main_menu_controller.h"
#include "app/main_menu_layout.h"
#include "app/single_touch_graphic_raycaster.h"
#include "economy/free_rewards_button.h"
#include "engine/audio/audio_controller.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/localization.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_popup.h"

namespace golf {
namespace {

// Builds a fresh menu for each test on a 1280x720 canvas, with English current and German as the
// language to switch to. Tests press buttons through ExecuteClick or feed the ball injected
// pointer input, then read the menu's public fields and the list of recorded sounds.
class MainMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Screen::SetResolution(1280, 720);
    engine::LocalizationManager::AddLanguage("English", {{"MainMenu/Classic", "Classic"}});
    engine::LocalizationManager::AddLanguage("German", {{"MainMenu/Classic", "Klassisch"}});
    engine::LocalizationManager::SetCurrentLanguage("English");
    engine::GameObject* go = engine::GameObject::Create("Canvas");
    go->AddComponent<engine::Canvas>();
    go->AddComponent<engine::CanvasScaler>()->referenceResolution = {1280, 720};
    go->AddComponent<SingleTouchGraphicRaycaster>();
    MainMenuContent content;
    content.openSupportConversation = [this] { ++supportOpened; };
    // The menu gets a pointer to the fixture's own property, so a test changes the news with
    // SetValue and needs no rebuild.
    content.supportAvailableNews = &news;
    menu = BuildMainMenu(&go->transform(), std::move(content));
    runner.Frame();
    // Cleared after the first frame, so Played() holds just the sounds a test causes itself and
    // can be compared as an exact list.
    engine::AudioController::recorder()->Clear();
  }
  // The languages are held statically, so they are dropped here to keep them from reaching the
  // next test.
  void TearDown() override { engine::LocalizationManager::Clear(); }

  // Injected input is acted on when a frame runs, so each move gets a frame of its own.
  void PointerAt(engine::Vector2 p) {
    engine::Input::InjectPointerPosition(p);
    runner.Frame();
  }
  // Forces the layout first, so the rectangle is current without a frame having to pass.
  engine::Vector2 Centre(engine::Component& c) {
    engine::Canvas::ForceUpdateCanvases();
    return c.GetComponent<engine::RectTransform>()->worldRect().center();
  }
  std::vector<std::string> Played() const { return engine::AudioController::recorder()->playedItems(); }

  engine::HeadlessRunner runner;
  engine::ReactiveProperty<bool> news{false};
  int supportOpened = 0;
  MainMenuScreen menu;
};

// The missing popup has to be tried first, because the registration further down stays in force
// for the rest of the test.
TEST_F(MainMenuTest, TheFreeRewardsPopupOpensByNameWithItsSoundOrLogsWhenMissing) {
  {
    engine::ScopedLogCapture log;
    menu.controller->ShowRewardsPopup();
    EXPECT_TRUE(log.sink().Contains(engine::LogLevel::Error, "Error showing popup FreeRewards"));
    // A popup that could not be shown must stay silent too, so the sound depends on the popup
    // having opened.
    EXPECT_TRUE(Played().empty());
  }
  engine::UIPopup::RegisterPopup("FreeRewards", [](engine::Transform* parent) {
    engine::GameObject* go = engine::CreateUIObject("FreeRewards", parent);
    go->AddComponent<engine::UIPopup>()->PopupName = "FreeRewards";
    return go;
  });
  // Goes through the button this time, which also checks that its click is wired to the
  // controller.
  menu.controller->freeRewardsButton->uiButton->ExecuteClick();
  ASSERT_NE(menu.controller->prizePopup, nullptr);
  EXPECT_TRUE(menu.controller->prizePopup->gameObject().activeSelf());
  EXPECT_EQ(Played(), (std::vector<std::string>{"Window_FreePrizes"}));
}

TEST_F(MainMenuTest, SupportBadgeFollowsTheNewsAndModeButtonsSound) {
  EXPECT_FALSE(menu.controller->supportNotification->activeSelf());
  news.SetValue(true);
  EXPECT_TRUE(menu.controller->supportNotification->activeSelf());
  news.SetValue(false);
  EXPECT_FALSE(menu.controller->supportNotification->activeSelf());
  menu.controller->supportButton->ExecuteClick();
  EXPECT_EQ(supportOpened, 1);
  menu.raceButton->ExecuteClick();
  // The list is exact for the whole test: the badge changes and both clicks together leave these
  // two sounds, in this order.
  EXPECT_EQ(Played(), (std::vector<std::string>{"Tap", "Window_Whoosh"}));
}

TEST_F(MainMenuTest, LanguageButtonsSwitchTheLanguageAndShowWhichIsCurrent) {
  LanguageButton* english = menu.languageButtons.at(0);
  LanguageButton* german = menu.languageButtons.at(1);
  EXPECT_EQ(english->btnImage->sprite, english->btnSelectedSprite);
  EXPECT_EQ(german->btnImage->sprite, german->btnCommonSprite);
  german->btn->ExecuteClick();
  EXPECT_EQ(engine::LocalizationManager::CurrentLanguage(), "German");
  // Only the German button was clicked, yet the English one must drop its selected picture as
  // well.
  EXPECT_EQ(english->btnImage->sprite, english->btnCommonSprite);
  EXPECT_EQ(german->btnImage->sprite, german->btnSelectedSprite);
  // A language the translations lack does nothing.
  german->LanguageName = "Klingon";
  german->LanguageButtonClicked();
  EXPECT_EQ(engine::LocalizationManager::CurrentLanguage(), "German");
}

TEST_F(MainMenuTest, TheBallSpinsOnItsOwnStopsUnderATapAndKeepsAFlick) {
  MainMenuBallRender& ball = *menu.ball;
  // The spin is drawn when the ball is shown and slows every frame after: look before any frame.
  ball.SetEnabled(false);
  ball.SetEnabled(true);
  // The spin can go either way, so sizes are compared: at least MinStartSpeed and, for X, at most
  // startSpeed.
  EXPECT_GE(std::abs(ball.targetX), MainMenuBallRender::MinStartSpeed);
  EXPECT_LE(std::abs(ball.targetX), ball.startSpeed);
  EXPECT_GE(std::abs(ball.targetY), MainMenuBallRender::MinStartSpeed);

  // A press without a drag stops it.
  const engine::Vector2 at = Centre(ball);
  // The pointer moves in a frame before the press, so the press itself carries no movement that
  // could count as a drag.
  PointerAt(at);
  engine::Input::InjectMouseButton(0, true);
  runner.Frame();
  EXPECT_EQ(ball.targetX, 0);
  EXPECT_EQ(ball.targetY, 0);
  const engine::Quaternion still = ball.ballTransform->rotation();
  runner.Frames(5);
  // Exact equality is fair here, because both speeds are zero and nothing should turn the ball at
  // all.
  EXPECT_EQ(ball.ballTransform->rotation(), still);

  // A drag turns it with the pointer; after the release it keeps the last drag speed.
  for (int i = 1; i <= 6; ++i) PointerAt(at + engine::Vector2(12.0f * static_cast<float>(i), 0));
  EXPECT_TRUE(ball.nowDragging);
  EXPECT_NE(ball.ballTransform->rotation(), still);
  const float dragSpeed = ball.inputX;
  // The speed is that of the last 12 pixel step, not of the whole 72 pixel drag: 12 / 720 of the
  // screen height, about 0.0167, times rotationSpeed, turned into degrees.
  EXPECT_NEAR(dragSpeed, 12.0f / 720 * ball.rotationSpeed * MainMenuBallRender::DegreesPerRadian, 1e-3f);
  engine::Input::InjectMouseButton(0, false);
  runner.Frame();
  EXPECT_FALSE(ball.nowDragging);
  EXPECT_NE(ball.targetX, 0);
  // And slows down.
  runner.Advance(2);
  // Two seconds after the release, less than a hundredth of the drag speed may be left.
  EXPECT_LT(std::abs(ball.targetX), 0.01f * std::abs(dragSpeed));
}

}  // namespace
}  // namespace golf
