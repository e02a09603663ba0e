// The loading screen: the logo animation's timing, the fades, and its use as the match's cover
// when the pause popup leaves a match.
#include <gtest/gtest.h>

#include "app/default_view.h"
#include "app/pause_menu.h"
#include "app/splash_screen_controller.h"
#include "app/splash_screen_layout.h"
#include "common/game_state.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_popup.h"
#include "engine/ui/ui_view.h"
#include "match/game_controller.h"
#include "tests/app/app_test_scene.h"

namespace golf {
namespace {

class SplashScreenTest : public testing::AppTest {
 protected:
  // One test loads the main menu while the cover is up. The splash object must survive that load,
  // or there would be nothing left to uncover.
  SplashScreenTest() : splash(BuildSplashScreen()) { engine::DontDestroyOnLoad(&splash->gameObject()); }
  // This reads the object's own flag; an inactive parent does not make it false.
  bool Shown(engine::Component* c) const { return c->gameObject().activeSelf(); }
  float Alpha() const { return splash->canvasGroup->alpha; }
  SplashScreenController* splash;
};

TEST_F(SplashScreenTest, TheLogoIsShownAboutOnePointThreeSecondsAfterItStarts) {
  // Taken before the animation touches the scale, as both parts are later compared with twice this
  // size.
  const engine::Vector3 rest = splash->logoFirstPart->localScale();
  splash->AnimateLogo();
  EXPECT_EQ(splash->logoSecondPart->localScale(), engine::Vector3(0));
  // The two advances bracket the end of the animation: not finished at 1.25 s, finished by 1.35 s.
  runner.Advance(1.25);
  EXPECT_FALSE(splash->LogoShowed);
  runner.Advance(0.1);
  EXPECT_TRUE(splash->LogoShowed);
  EXPECT_NEAR(splash->logoFirstPart->localScale().x, rest.x * 2, 1e-3);

  // A replay after a reload grows from the authored size again, not from the grown one.
  splash->AnimateLogo();
  runner.Advance(1.4);
  // Growing from the already doubled size would end at four times rest instead of two. The first
  // part's rest size serves here because both parts are authored at the same scale.
  EXPECT_NEAR(splash->logoSecondPart->localScale().x, rest.x * 2, 1e-3);
}

TEST_F(SplashScreenTest, FadesCoverAndUncoverOverTheirTime) {
  // The screen is taken away first so that the later FadeIn starts from an uncovered state. A null
  // callback is accepted.
  splash->FadeOut(SplashScreenController::FadeOutTimeSec, nullptr);
  runner.Advance(0.42);
  EXPECT_FALSE(splash->loadingScreen->activeSelf());

  // The colour variant swaps in its own centre image and hides the progress bar and the usual
  // logo.
  splash->SetColorScreen(engine::Color(0.2f, 0.3f, 0.4f, 1));
  EXPECT_EQ(splash->loadingImage, splash->colorLogoImage);
  EXPECT_FALSE(splash->progressBar->activeSelf());
  EXPECT_FALSE(Shown(splash->loadingLogoImage));

  bool covered = false;
  splash->FadeIn(SplashScreenController::FadeInTimeSec, [&] { covered = true; });
  EXPECT_TRUE(splash->loadingScreen->activeSelf());
  EXPECT_FALSE(Shown(splash->loadingImage)) << "the centre image hides unless kept";
  // At 0.3 s the fade must still be running; at 0.42 s in total it must be complete and its
  // callback called.
  runner.Advance(0.3);
  EXPECT_FALSE(covered);
  EXPECT_LT(Alpha(), 1);
  runner.Advance(0.12);
  EXPECT_TRUE(covered);
  EXPECT_FLOAT_EQ(Alpha(), 1);

  bool uncovered = false;
  splash->FadeOut(SplashScreenController::FadeOutTimeSec, [&] { uncovered = true; });
  runner.Advance(0.42);
  EXPECT_TRUE(uncovered);
  EXPECT_FALSE(splash->loadingScreen->activeSelf());
  EXPECT_FLOAT_EQ(Alpha(), 0);
  EXPECT_EQ(splash->splashImageBackground->color, engine::Color::Black()) << "ready for the next cover";
  EXPECT_TRUE(Shown(splash->loadingImage));

  // No time: at once, and the alpha is left alone.
  bool atOnce = false;
  splash->FadeIn(0, [&] { atOnce = true; });
  // With no time to fade, the callback runs before FadeIn returns, so no frame is needed. The
  // alpha keeps the 0 left by the fade-out above.
  EXPECT_TRUE(atOnce);
  EXPECT_FLOAT_EQ(Alpha(), 0);

  // The inner fade shows the black overlay and the centre image once covered.
  splash->FadeIn(0.4f, nullptr, true);
  runner.Advance(0.42);
  EXPECT_TRUE(Shown(splash->blackImage));
  // The inner fade works on a canvas group of its own, separate from the one that Alpha() reads.
  EXPECT_FLOAT_EQ(splash->canvasGroupBlack->alpha, 1);
  EXPECT_TRUE(Shown(splash->loadingImage));

  // While this flag is set, FadeOut does nothing: the callback is dropped, not delayed, and the
  // screen stays up even with a time of 0.
  splash->isRaiseMessageShow = true;
  bool ignored = true;
  splash->FadeOut(0, [&] { ignored = false; });
  EXPECT_TRUE(ignored);
  EXPECT_TRUE(splash->loadingScreen->activeSelf());
}

TEST_F(SplashScreenTest, ThePauseButtonOpensThePausePopupAndFinishLeavesTheMatchBehindTheCover) {
  bool menuLoaded = false;
  engine::SceneManager::RegisterScene("MainMenu", [&] { menuLoaded = true; });
  // Uncovered at the start, so that the cover awaited below can only come from leaving the match.
  splash->FadeOut(0, nullptr);

  engine::GameObject* holder = engine::GameObject::Create("GameController");
  // The object stays inactive until the dependencies are set, so that it becomes active with the
  // fader already in place.
  holder->SetActive(false);
  auto* controller = holder->AddComponent<GameController>();
  MatchDependencies deps;
  deps.fader = splash;
  controller->SetDependencies(deps);
  holder->SetActive(true);
  // The controller takes the player from the match to the menu, so it has to outlive the scene
  // change as the splash does.
  engine::DontDestroyOnLoad(holder);
  std::vector<GameState> states;
  auto watch = controller->StateChanged.Subscribe([&](GameState s, GameState) { states.push_back(s); });

  // Screens bind their buttons when shown, so the layout sets them up first.
  engine::GameObject* hud = engine::CreateUIObject("Hud", &canvasObject->transform());
  hud->SetActive(false);
  hud->AddComponent<engine::UIView>();
  auto* view = hud->AddComponent<DefaultView>();
  view->pauseButton = engine::CreateUIObject("PauseButton", &hud->transform())->AddComponent<engine::UIButton>();
  hud->SetActive(true);
  runner.Frame();

  view->pauseButton->ExecuteClick();
  ASSERT_NE(view->pausePopup, nullptr);
  EXPECT_TRUE(view->pausePopup->IsVisible());
  // The popup gets a frame after it is shown before one of its buttons is pressed.
  runner.Frame();
  auto* pause = view->pausePopup->GetComponent<PauseMenu>();
  pause->finishButton->ExecuteClick();
  EXPECT_TRUE(view->pausePopup->IsHidden());
  // The watch began before the click, so leaving must be the first change reported, with no other
  // state in between.
  EXPECT_EQ(states.front(), GameState::Leaved);

  // Covered before the menu activates, uncovered after.
  ASSERT_TRUE(runner.RunUntil([&] { return splash->IsCovering(); }, 60));
  // RunUntil stops as soon as the cover is complete, so this check catches a menu that opens while
  // the match is still visible.
  EXPECT_FALSE(menuLoaded);
  ASSERT_TRUE(runner.RunUntil([&] { return menuLoaded; }, 120));
  ASSERT_TRUE(runner.RunUntil([&] { return !splash->IsCovering(); }, 120));
  // The handler writes into the local vector, so it is detached before that goes away.
  watch.Dispose();
}

TEST_F(SplashScreenTest, AMissingPausePopupIsLoggedAndNothingShows) {
  // Screens bind their buttons when shown, so the layout sets them up first.
  engine::GameObject* hud = engine::CreateUIObject("Hud", &canvasObject->transform());
  hud->SetActive(false);
  hud->AddComponent<engine::UIView>();
  auto* view = hud->AddComponent<DefaultView>();
  // The pause button looks its popup up by the name in this field.
  view->prizePopupName = "NoSuchPopup";
  view->pauseButton = engine::CreateUIObject("PauseButton", &hud->transform())->AddComponent<engine::UIButton>();
  hud->SetActive(true);
  runner.Frame();
  // Capture starts after the setup frame, so the error found below comes from the click.
  engine::ScopedLogCapture log;
  view->pauseButton->ExecuteClick();
  EXPECT_EQ(view->pausePopup, nullptr);
  EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "Error showing popup NoSuchPopup"));
}

}  // namespace
}  // namespace golf
