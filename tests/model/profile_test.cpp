#include "model/profile.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "common/json_merge.h"
#include "engine/core/prefs.h"

namespace {
using golf::Profile;

// Counts what reaches the store, so a test can see that nothing did.
class CountingPrefs : public engine::PrefsStore {
 public:
  std::optional<int64_t> GetInt(const std::string& key) const override { return inner->GetInt(key); }
  std::optional<double> GetFloat(const std::string& key) const override { return inner->GetFloat(key); }
  std::optional<std::string> GetString(const std::string& key) const override { return inner->GetString(key); }
  void SetInt(const std::string& key, int64_t value) override { ++writes, inner->SetInt(key, value); }
  void SetFloat(const std::string& key, double value) override { ++writes, inner->SetFloat(key, value); }
  void SetString(const std::string& key, const std::string& value) override { ++writes, inner->SetString(key, value); }
  bool HasKey(const std::string& key) const override { return inner->HasKey(key); }
  void DeleteKey(const std::string& key) override { ++writes, inner->DeleteKey(key); }
  void DeleteAll() override { ++writes, inner->DeleteAll(); }
  bool Save() override { return ++saves, inner->Save(); }

  std::shared_ptr<engine::PrefsStore> inner = engine::CreateMemoryPrefs();
  int writes = 0;
  int saves = 0;
};

class ProfileTest : public ::testing::Test {
 protected:
  ProfileTest() {
    engine::Prefs::Use(engine::CreateMemoryPrefs());
    Profile::Instance().SetID("");
    engine::Prefs::Use(store);
  }
  ~ProfileTest() override { engine::Prefs::Use(engine::CreateMemoryPrefs()); }
  std::shared_ptr<CountingPrefs> store = std::make_shared<CountingPrefs>();
};

TEST_F(ProfileTest, IdIsStoredAtOnceAndKnownOnTheNextStart) {
  EXPECT_EQ(Profile::Instance().ID(), "");
  Profile::Instance().SetID("player-1");
  EXPECT_EQ(store->GetString(Profile::PLAYER_PREFS_ID_KEY), "player-1");
  EXPECT_EQ(store->saves, 1);

  const int writes = store->writes;
  Profile::Instance().SetID("player-1");
  EXPECT_EQ(store->writes, writes);
  EXPECT_EQ(store->saves, 1);

  // The next start: nothing held yet, the stored identifier is read.
  Profile::Instance().SetID("");
  store->inner->SetString(Profile::PLAYER_PREFS_ID_KEY, "player-1");
  EXPECT_EQ(Profile::Instance().ID(), "player-1");
}

TEST_F(ProfileTest, AnswersChangeOnlyTheMembersTheyCarry) {
  Profile& p = Profile::Instance();
  p.Gems = 4;
  p.Cups = 9;
  p.CurrentBall = "Speed";
  p.SelectedClubs = {{"GreenPark", "Rain"}, {"Winterland", "Ice"}};
  golf::MergeJson(nlohmann::json::parse(R"({"Coins": 120, "Unknown": 1})"), p);
  EXPECT_EQ(p.Coins, 120);
  EXPECT_EQ(p.Gems, 4);
  EXPECT_EQ(p.Cups, 9);
  EXPECT_EQ(p.CurrentBall, "Speed");

  golf::MergeJson(nlohmann::json::parse(R"({"SelectedClubs": {"DeathValley": "Sun"}, "ID": "player-2"})"), p);
  EXPECT_EQ(p.SelectedClubs, (std::map<std::string, std::string>{{"DeathValley", "Sun"}}));
  EXPECT_FALSE(p.SelectedClubs.contains("GreenPark"));
  EXPECT_EQ(store->GetString(Profile::PLAYER_PREFS_ID_KEY), "player-2");
  EXPECT_EQ(p.TotalGames, 0);
  EXPECT_EQ(p.WonGames, 0);
}

}  // namespace
