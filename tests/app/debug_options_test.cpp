// The debug panel's options that need no service: field cycling, the hidden password, the stored
// login, refused administrative changes, forgetting the consent, and the frame-rate counter.
#include <gtest/gtest.h>

#include "app/debug_options.h"
#include "app/fps.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/secure_store.h"
#include "engine/debug/debug_options.h"
#include "engine/ui/text.h"
#include "online/backend_settings.h"
#include "tests/app/app_test_scene.h"

namespace golf {
namespace {

// The constructor names the two keys that the login tests store under, and the destructor resets
// the backend settings so those keys don't reach other tests. The tests drive the object from
// Current() directly, so a test that moves one of its fields should put it back.
class DebugOptionsTest : public testing::AppTest {
 protected:
  DebugOptionsTest() {
    BackendSettings::CognitoModeratorLoginKey = "QuenbyLogin";
    BackendSettings::CognitoModeratorPasswordKey = "QuenbyPass";
  }
  ~DebugOptionsTest() override { BackendSettings::Reset(); }
  DebugOptions& options = DebugOptions::Current();
};

TEST_F(DebugOptionsTest, FieldsCycleThroughCoinsGemsAndCups) {
  std::vector<std::string> changed;
  auto sub = options.PropertyChanged.Subscribe([&](const DebugOptions&, const std::string& p) { changed.push_back(p); });
  std::vector<std::string> seen;
  // Starting from Coins, three steps give Gems, Cups and Coins again, so the third one proves the
  // wrap at the end of the list.
  for (int i = 0; i < 3; ++i) {
    options.NextField();
    seen.push_back(options.AdminProfileField);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Gems", "Cups", "Coins"}));
  // Stepping back from Coins wraps to Cups. Three NextField calls and this one make the four
  // notifications counted below, one for each step.
  options.PrevField();
  EXPECT_EQ(options.AdminProfileField, "Cups");
  EXPECT_EQ(changed.size(), 4u);
  EXPECT_EQ(changed.front(), "AdminProfileField");
  // Returns the field from Cups to Coins, where the cycle began. The count was checked before
  // this, so the fifth notification does no harm.
  options.NextField();
  // The handler writes to the local vector by reference, so it is detached before the test ends.
  sub.Dispose();
}

TEST_F(DebugOptionsTest, ThePasswordIsNeverShownAndAStoredLoginIsOffered) {
  // The login is kept in the plain preferences and the password in the secure store, each under
  // its key from the fixture.
  engine::Prefs::SetString("QuenbyLogin", "moderator");
  engine::SecureStore::Set("QuenbyPass", "Correct-Horse-7");
  EXPECT_EQ(options.LoginValue(), "moderator");
  // Always five stars: the stored password has 15 characters and the one typed next has 12, so not
  // even the length shows.
  EXPECT_EQ(options.PasswordValue(), "*****");
  options.SetPasswordValue("typed-secret");
  EXPECT_EQ(options.PasswordValue(), "*****");

  // The panel lists every option by name and shows the stars too.
  auto panel = options.Panel();
  ASSERT_NE(panel->Find("PasswordValue"), nullptr);
  EXPECT_EQ(std::get<std::string>(panel->Find("PasswordValue")->get()), "*****");
  // A missing action is reported by name without stopping the loop, so one run lists them all.
  for (const char* action : {"ShowAd", "ShowRewardedAd", "LogInfoOff", "LogInfoOn", "Login", "Logout", "PrevField",
                             "NextField", "ChangeField", "DeletePlayer", "TestDesync", "DeleteGdpr", "Quit"}) {
    bool found = false;
    for (const auto& a : panel->actions()) found = found || a.name == action;
    EXPECT_TRUE(found) << action;
  }
}

TEST_F(DebugOptionsTest, LoginWithoutANewPasswordStoresNothing) {
  options.SetLoginValue("moderator");
  // The stars stand for "nothing new typed", so Login() refuses them instead of storing them as a
  // password.
  options.SetPasswordValue(DebugOptions::PASSWORD_STARS);
  engine::ScopedLogCapture log;
  auto login = options.Login();
  // The refusal completes at once, with no frame run in between.
  EXPECT_TRUE(login.IsCompleted());
  EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "Renter password"));
  EXPECT_TRUE(log->Contains("Login: moderator"));
  EXPECT_FALSE(engine::Prefs::HasKey("QuenbyLogin"));
  EXPECT_FALSE(engine::SecureStore::Get("QuenbyPass"));
}

TEST_F(DebugOptionsTest, OnlyAListedFieldAndAWholeNumberAreSent) {
  struct Case {
    const char* field;
    const char* value;
  };
  // The whole text must match: "12a" starts with a number and "Coins: 1, Gems" with a listed
  // field, yet both are refused. "Level" fails although its value is valid.
  for (const Case& c : {Case{"Coins", "12a"}, Case{"Coins", ""}, Case{"Coins", "1 }) { x"}, Case{"Coins", "--1"},
                        Case{"Coins", "1.5"}, Case{"Level", "5"}, Case{"Coins: 1, Gems", "5"}}) {
    options.AdminProfileField = c.field;
    options.AdminProfileValue = c.value;
    EXPECT_FALSE(options.ChangeField()) << c.field << " = " << c.value;
  }
  options.AdminProfileField = "Coins";
  options.AdminProfileValue = "1000";
}

TEST_F(DebugOptionsTest, DeleteGdprForgetsTheConsentAndLoggingSwitches) {
  engine::Prefs::SetInt("GDPR", 1);
  options.DeleteGdpr();
  EXPECT_FALSE(engine::Prefs::HasKey("GDPR"));
  // Forgetting a consent that is already gone must also work.
  options.DeleteGdpr();

  options.LogInfoOff();
  EXPECT_EQ(engine::Debug::MinimumLevel(), engine::LogLevel::Warning);
  options.LogInfoOn();
  EXPECT_EQ(engine::Debug::MinimumLevel(), engine::LogLevel::Debug);

  options.Quit();
  EXPECT_TRUE(runner.engine().quitRequested());
  EXPECT_EQ(runner.engine().exitCode(), 0);
}

TEST_F(DebugOptionsTest, TheFrameRateCounterShowsTenFrameAveragesInTheirColours) {
  auto* go = engine::GameObject::Create("Fps");
  // Kept inactive so that the samples come from the AddSample calls alone.
  go->SetActive(false);
  auto* fps = go->AddComponent<Fps>();
  fps->textFps = engine::GameObject::Create("FpsText")->AddComponent<engine::Text>();
  fps->textFrameTime = engine::GameObject::Create("FrameText")->AddComponent<engine::Text>();
  for (int i = 0; i < 9; ++i) fps->AddSample(1.0f / 60);
  EXPECT_EQ(fps->textFps->text, "") << "nothing before ten frames";
  fps->AddSample(1.0f / 60);
  EXPECT_EQ(fps->textFps->text, "60");
  EXPECT_EQ(fps->textFps->color, engine::Color::Green());
  // 1/60 s is 16.67 ms, and the fraction is cut off, not rounded.
  EXPECT_EQ(fps->textFrameTime->text, "16");

  // One long frame among ten: the average drops, the longest frame shows.
  fps->AddSample(0.1f);
  // The window now holds nine frames of 1/60 s and one of 0.1 s, about 0.25 s in all, so roughly
  // 40 frames per second. The cut to an integer could land on either side of 40, so the expected
  // text is computed in floats too.
  EXPECT_EQ(fps->textFps->text, std::to_string(static_cast<int>(10 / (9.0f / 60 + 0.1f))));
  EXPECT_EQ(fps->textFps->color, engine::Color::Yellow());
  EXPECT_EQ(fps->textFrameTime->text, "100");
  // Ten new samples push out every older one, including the 0.1 s frame: 10 / 0.625 s gives 16,
  // and 62.5 ms is cut to 62.
  for (int i = 0; i < 10; ++i) fps->AddSample(0.0625f);
  EXPECT_EQ(fps->textFps->text, "16");
  EXPECT_EQ(fps->textFrameTime->text, "62");
  EXPECT_EQ(fps->textFps->color, engine::Color::Red());
}

}  // namespace
}  // namespace golf
