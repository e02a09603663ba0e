// The message box's button sets and the five failure dialogs over it, each with its ending.
#include <gtest/gtest.h>

#include "app/message_box.h"
#include "app/tolvane_backend_delegates.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/settings.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_popup.h"
#include "tests/app/app_test_scene.h"

namespace golf {
namespace {

using Buttons = MessageBox::Buttons;

// Looks up the popup and its box by name on each call instead of keeping pointers, so a test
// always works on the current ones. Dialogs are opened through the backend callbacks and answered
// with Press, and the awaited result shows how each one ended.
class MessageBoxTest : public testing::AppTest {
 protected:
  engine::UIPopup* Popup() { return engine::UIPopup::Get(MessageBox::PopupName); }
  // The true argument includes inactive children, so the box can be found while its popup is
  // hidden. The popup itself must exist, since the pointer is used unchecked.
  MessageBox& Box() { return *Popup()->GetComponentInChildren<MessageBox>(true); }
  // Reads the button's own flag, which is valid even when the dialog around it is not shown.
  bool CancelShown() { return Box().cancelBtn->gameObject().activeSelf(); }
  bool DialogOpen() { return Popup()->IsVisible(); }
  // The dialog is up (its first frame ran, so its buttons are wired) before anyone presses.
  void WaitForDialog() { ASSERT_TRUE(runner.RunUntil([&] { return DialogOpen(); }, 10)); runner.Frame(); }
  // The caller looks the button up before the wait starts, so the box must already exist by then,
  // although it need not be visible yet.
  void Press(engine::UIButton* button) {
    WaitForDialog();
    button->ExecuteClick();
  }
};

TEST_F(MessageBoxTest, ButtonSetsGiveTheirLabelsAndCancelButton) {
  struct Case {
    Buttons buttons;
    const char* ok;
    const char* cancel;  // null: hidden
  };
  // The order matters: MARKET follows YES_NO, so it has to hide a cancel button that the set
  // before it had shown.
  const Case cases[] = {{Buttons::OK, "OK", nullptr},
                        {Buttons::YES, "Yes", nullptr},
                        {Buttons::OK_CANCEL, "OK", "Cancel"},
                        {Buttons::YES_NO, "Yes", "No"},
                        {Buttons::MARKET, "UPDATE", nullptr}};
  // Each set after the one before it: a later use must undo what an earlier one showed.
  for (const Case& c : cases) {
    Box().Init("message", "title", c.buttons);
    EXPECT_TRUE(Box().okBtn->gameObject().activeSelf());
    EXPECT_EQ(Box().okBtnText->text, c.ok);
    EXPECT_EQ(CancelShown(), c.cancel != nullptr) << c.ok;
    if (c.cancel) {
      EXPECT_EQ(Box().cancelBtnText->text, c.cancel);
    }
  }
  EXPECT_EQ(Box().messageText->text, "message");
  EXPECT_EQ(Box().titleText->text, "title");

  // Init returns the box, so uses can be chained. Here the second one must bring the cancel button
  // back and replace UPDATE with OK.
  Box().Init("m", "t", Buttons::MARKET).Init("m", "t", Buttons::OK_CANCEL);
  EXPECT_TRUE(CancelShown());
  EXPECT_EQ(Box().okBtnText->text, "OK");
  Box().SetButtons(Buttons::OK);
  EXPECT_FALSE(CancelShown());

  // A value outside the sets changes nothing.
  Box().SetButtons(Buttons::YES_NO).SetButtons(static_cast<Buttons>(9));
  EXPECT_EQ(Box().okBtnText->text, "Yes");
  EXPECT_TRUE(CancelShown());
}

TEST_F(MessageBoxTest, ConfirmAnswersOkOrCancelAndHidesTheBox) {
  auto callbacks = TolvaneBackendDelegates::GetBackendCallbacks();
  auto ok = callbacks.confirm("Really?");
  // The texts are in place as soon as the callback returns, before any frame has run.
  EXPECT_EQ(Box().titleText->text, "Confirm");
  EXPECT_EQ(Box().messageText->text, "Really?");
  EXPECT_TRUE(CancelShown());
  Press(Box().okBtn);
  EXPECT_TRUE(Await(ok));
  EXPECT_TRUE(Popup()->IsHidden());

  // The same box is used again, so the earlier acceptance must not leak into this answer.
  auto cancel = callbacks.confirm("Again?");
  Press(Box().cancelBtn);
  EXPECT_FALSE(Await(cancel));

  // The close button accepts.
  auto closed = callbacks.confirm("Close?");
  Press(Box().ButtonClose);
  EXPECT_TRUE(Await(closed));
}

TEST_F(MessageBoxTest, MessageWaitsForOkSoTheCallerCanRetry) {
  engine::ScopedLogCapture log;
  auto shown = TolvaneBackendDelegates::GetBackendCallbacks().message("Network error. Press OK to retry.");
  WaitForDialog();
  // Half a second of frames without a press shows that the message does not complete on its own.
  runner.Frames(30);
  EXPECT_FALSE(shown.IsCompleted());
  EXPECT_EQ(Box().titleText->text, "Message");
  EXPECT_FALSE(CancelShown());
  Press(Box().okBtn);
  Await(shown);
  // The text goes to the log as a warning as well, with the dialog's title in front.
  EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "Message: Network error. Press OK to retry."));
}

TEST_F(MessageBoxTest, DesyncShowsItsTextAndReloadsTheFirstScene) {
  int initLoads = 0;
  // Stands in for the real first scene and counts its loads, which makes the reload visible to the
  // test.
  engine::SceneManager::RegisterScene("Init", [&] { ++initLoads; });
  struct Case {
    std::optional<std::string> message;
    const char* text;
  };
  // With no message the plain sentence is shown, while a text such as x is added after a colon.
  const Case cases[] = {{std::nullopt, "Desynchronization has occurred"},
                        {std::string(), "Desynchronization has occurred"},
                        {std::string("x"), "Desynchronization has occurred: x"}};
  for (const Case& c : cases) {
    // Taken anew for each case, since the count keeps rising: 0, 1 and 2 before the three answers,
    // 1, 2 and 3 after them.
    const int before = initLoads;
    auto desync = TolvaneBackendDelegates::GetBackendCallbacks().desync(c.message);
    WaitForDialog();
    EXPECT_EQ(Box().messageText->text, c.text);
    EXPECT_EQ(Box().titleText->text, "Desync");
    EXPECT_EQ(initLoads, before) << "no reload before the player answered";
    // The close button has to lead to the reload too, so closing the dialog is no way around it.
    Press(Box().ButtonClose);
    Await(desync);
    EXPECT_EQ(initLoads, before + 1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Init");
  }
}

TEST_F(MessageBoxTest, FatalErrorLogsBothTextsAndQuitsWithAFailureCode) {
  engine::ScopedLogCapture log;
  auto fatal = TolvaneBackendDelegates::GetBackendCallbacks().error("m", "");
  Press(Box().okBtn);
  Await(fatal);
  EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "Fatal Error! m | m"));
  EXPECT_EQ(Box().titleText->text, "Fatal Error");
  // Quitting is only requested, so the test keeps running and can read the exit code.
  EXPECT_TRUE(runner.engine().quitRequested());
  EXPECT_EQ(runner.engine().exitCode(), TolvaneBackendDelegates::FatalErrorExitCode);
  // Checked besides the constant, so that changing the constant to 0, which means success to the
  // system, would fail the test.
  EXPECT_NE(runner.engine().exitCode(), 0);
}

TEST_F(MessageBoxTest, UpdateOpensTheStorePageOverHttpsAndQuits) {
  // This id ends up at the end of the store address checked below.
  engine::Settings::Set("StorePackageId", "com.example.golf");
  engine::ScopedLogCapture log;
  auto update = TolvaneBackendDelegates::GetBackendCallbacks().updateMessage("You need to update the game");
  WaitForDialog();
  EXPECT_EQ(Box().titleText->text, "Old version");
  EXPECT_EQ(Box().okBtnText->text, "UPDATE");
  // The quit must wait for the press, or the player would never get to read the dialog.
  EXPECT_FALSE(runner.engine().quitRequested());
  Press(Box().okBtn);
  Await(update);
  const auto& urls = engine::Application::openedURLs();
  // The list of opened addresses can hold entries from before this test, so it is compared with
  // the count taken earlier. It is asserted because back() needs at least one entry.
  ASSERT_EQ(urls.size(), urlsOpenedBefore + 1);
  EXPECT_EQ(urls.back(), "https://play.google.com/store/apps/details?id=com.example.golf");
  EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "Update the game: You need to update the game"));
  EXPECT_EQ(runner.engine().exitCode(), TolvaneBackendDelegates::UpdateRequiredExitCode);
  engine::Settings::Clear();
}

TEST_F(MessageBoxTest, AMissingPopupFailsTheDialog) {
  // Registers a factory under the box's name that creates nothing, so showing the dialog has to
  // fail.
  engine::UIPopup::RegisterPopup(MessageBox::PopupName, [](engine::Transform*) { return nullptr; });
  engine::ScopedLogCapture log;
  auto shown = TolvaneBackendDelegates::GetBackendCallbacks().message("hello");
  // No frame has run yet, so the failure must be reported at once and not leave the caller waiting
  // for a press that cannot come.
  ASSERT_TRUE(shown.IsCompleted());
  EXPECT_TRUE(shown.IsFaulted());
  EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "Error showing popup MessageBox"));
  // Reading the result throws the failure on to whoever waits for the dialog.
  EXPECT_THROW(shown.Result(), std::runtime_error);
}

}  // namespace
}  // namespace golf
