// The top bar's counters after profile changes: the pause, the count with its pulses, gems after
// coins, a restart from the shown values, and the owner's own counters.
#include <gtest/gtest.h>

#include "app/main_menu_layout.h"
#include "app/top_bar.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/ui/localization.h"
#include "engine/ui/text.h"
#include "model/profile.h"

namespace golf::testing {
namespace {

class TopBarTest : public ::testing::Test {
 protected:
  // The profile is shared between tests, so both balances are set afresh, and before the bar is
  // built, because its first frame shows them.
  void SetUp() override {
    Profile& p = Profile::Instance();
    p.Coins = 100;
    p.Gems = 10;
    bar = BuildTopBar(&engine::GameObject::Create("Canvas")->transform());
    runner.Frame();
  }
  // Both balances are written before the single announcement, so the bar sees one change and not
  // two.
  void Change(int coins, int gems) {
    Profile& p = Profile::Instance();
    p.Coins = coins;
    p.Gems = gems;
    p.ProfileChanged();
  }
  std::string Coins() const { return bar->CoinsText->text; }
  std::string Gems() const { return bar->GemsText->text; }
  float CoinScale() const { return bar->CoinsText->transform().localScale().x; }

  engine::HeadlessRunner runner;
  TopBar* bar = nullptr;
};

TEST_F(TopBarTest, CoinsWaitThenCountInASecondWithSevenPulsesAndGemsFollow) {
  EXPECT_EQ(Coins(), "100");
  EXPECT_EQ(Gems(), "10");
  Change(250, 15);
  // Every time measured below counts from this moment.
  const double changed = engine::Time::timeAsDouble();
  // Just short of the 1.4 s pause, so the old balance must still be on display.
  runner.Advance(1.38);
  EXPECT_EQ(Coins(), "100");
  // Pulses start every 1/7 s of the count; each is 0.05 s up and 0.05 s back.
  std::vector<double> pulseStarts;
  bool wasPulsing = false;
  double coinsDone = -1, gemsStarted = -1, gemsDone = -1;
  // The condition doubles as a sampler that looks at the bar as the run goes on. A time of -1
  // means not seen yet, and the run ends when the gems are done.
  ASSERT_TRUE(runner.RunUntil(
      [&] {
        const double now = engine::Time::timeAsDouble() - changed;
        const bool pulsing = CoinScale() > 1.001f;
        // Only the step from resting to enlarged counts, so a pulse lasting several frames is
        // recorded once.
        if (pulsing && !wasPulsing) pulseStarts.push_back(now);
        wasPulsing = pulsing;
        if (coinsDone < 0 && Coins() == "250") coinsDone = now;
        if (gemsStarted < 0 && Gems() != "10") gemsStarted = now;
        if (gemsDone < 0 && Gems() == "15") gemsDone = now;
        return gemsDone > 0;
      },
      60 * 5));
  // The 1.4 s pause plus the 1 s count, give or take two frames.
  EXPECT_NEAR(coinsDone, 2.4, 2.0 / 60);
  ASSERT_EQ(pulseStarts.size(), 7u);
  // Starts are about 0.143 s apart and a pulse takes 0.1 s, which leaves roughly 0.043 s at rest,
  // enough for a 60 Hz frame to see the gap.
  for (size_t i = 1; i < pulseStarts.size(); ++i) EXPECT_NEAR(pulseStarts[i] - pulseStarts[i - 1], 1.0 / 7, 1.5 / 60);
  EXPECT_GE(gemsStarted, coinsDone - 1.0 / 60);
  // The last gem shows once the rounded count reaches it, a little before the 0.6 s end.
  EXPECT_GT(gemsDone, 2.4 + 0.45);
  // The gems' 0.6 s follow the coins' 2.4 s, with one frame to spare.
  EXPECT_LE(gemsDone, 3.0 + 1.0 / 60);
  EXPECT_FLOAT_EQ(CoinScale(), 1);
}

TEST_F(TopBarTest, AChangeDuringACountRestartsFromTheShownValue) {
  Change(1100, 10);
  // About half a second into the count, so the value lies strictly between the old and the new
  // balance.
  runner.Advance(1.9);
  const int shown = std::stoi(Coins());
  EXPECT_GT(shown, 100);
  EXPECT_LT(shown, 1100);
  Change(2000, 10);
  runner.Advance(1.38);
  // During the new pause the counter holds its partial value; it neither finishes the old count
  // nor falls back to 100.
  EXPECT_EQ(std::stoi(Coins()), shown);
  // Together 2.48 s after the second change, just past the 2.4 s that pause and count take.
  runner.Advance(1.1);
  EXPECT_EQ(Coins(), "2000");
}

TEST_F(TopBarTest, WithoutAutoUpdateProfileChangesLeaveTheCounters) {
  bar->allowAutoUpdateLabels = false;
  Change(500, 50);
  // Longer than a whole coin update, so the unchanged text is not merely a pause still running.
  runner.Advance(3);
  EXPECT_EQ(Coins(), "100");
  // A value of -1 means no amount given: the gems come from the profile, which holds 50, while the
  // coins take the 42 passed in.
  bar->UpdateLabelsImmediate(42, -1);
  EXPECT_EQ(Coins(), "42");
  EXPECT_EQ(Gems(), "50");
}

TEST_F(TopBarTest, CustomViewsShowATitleAndHideTheSettingsButton) {
  // The term must exist before SetRaceMode looks it up.
  engine::LocalizationManager::AddLanguage("English", {{"MainMenu/Race", "Race"}});
  engine::LocalizationManager::SetCurrentLanguage("English");
  EXPECT_FALSE(bar->DescriptionText->gameObject().activeSelf());
  bar->SetRaceMode();
  EXPECT_TRUE(bar->DescriptionText->gameObject().activeSelf());
  EXPECT_EQ(bar->DescriptionText->GetComponent<engine::Text>()->text, "Race");
  EXPECT_FALSE(bar->settingsButton->activeSelf());
  bar->SetDefaultView();
  EXPECT_FALSE(bar->DescriptionText->gameObject().activeSelf());
  // The language tables are static, so they are emptied to keep this entry out of later tests.
  engine::LocalizationManager::Clear();
}

}  // namespace
}  // namespace golf::testing
