// The economy rules, each with its refusal: entry fee, prize and cups by place, one finish per
// match, free-coins timer, rewarded-ads ladder, selections and moderator edits.
#include "tests/service/service_fixture.h"

namespace golf::service::test {
namespace {

// The error type for a rule of the economy that was not met. Input that is wrong in itself gets
// BadRequestException instead.
const char* const kConditionFailed = "DynamoDB:ConditionalCheckFailedException";

// Gives each test a signed-in guest with a fresh profile, plus one helper for each kind of
// request.
class EconomyTest : public ServiceTest {
 protected:
  void SetUp() override {
    // The base class has to go first, since Client() is used straight after it.
    ServiceTest::SetUp();
    guest_ = Client().Guest();
    id_ = Client().Login(guest_);
  }

  GraphQlAnswer Run(const std::string& document) { return Client().GraphQl(guest_, document); }

  GraphQlAnswer Start(const std::string& mode, const std::string& course) {
    // The mode becomes part of the operation name: "race" gives profile_race_start.
    return Run("mutation { Profile: profile_" + mode + "_start(ID: \"" + id_ + "\", Course: \"" + course + "\") { Coins } }");
  }

  // Time and replay are fixed, as the tests vary only mode, course and place.
  GraphQlAnswer Finish(const std::string& mode, const std::string& course, int place) {
    return Run("mutation { profileAndRewards: profile_" + mode + "_finish(ID: \"" + id_ + "\", Course: \"" + course +
               "\", Place: " + std::to_string(place) + ", Time: 61234, Replay: \"r\") { Profile { Coins Cups } Reward { Coins Cups } } }");
  }

  GraphQlAnswer FreeCoins() {
    return Run("mutation { profileAndRewards: profile_free_coins(ID: \"" + id_ +
               "\") { Profile { Coins FreeCoinsNext Timestamp } Reward { Coins } } }");
  }

  GraphQlAnswer Ad(const std::string& adsId) {
    return Run("mutation { profileAndRewards: profile_ads(ID: \"" + id_ + "\", AdsID: \"" + adsId +
               "\") { Profile { Coins Gems AdFirst AdSecond AdThird AdFourth Timestamp } Reward { Coins Gems } } }");
  }

  // Moves the service clock; the game then fetches fresh credentials, as old grants expire.
  void SetTime(long long unixSeconds) {
    Clock().SetSeconds(unixSeconds);
    // The identity stays the same, so the new credentials still reach the same profile and id_
    // remains valid.
    guest_ = Client().CredentialsFor(guest_.identityId);
  }

  // Signs in again just to read the balance. A repeated login leaves the coins as they are.
  int Coins() { return Run("mutation { Profile: profile_login(Device: \"d\", Version: \"1\") { Coins } }").body["data"]["Profile"]["Coins"]; }

  TestCredentials guest_;
  std::string id_;
};

TEST_P(EconomyTest, StartTakesTheEntryFeeAndRefusesWhenCoinsAreShort) {
  // 1000 coins: Winterland (500) twice, then a third start is refused and costs nothing.
  EXPECT_EQ(Start("race", "Winterland").body["data"]["Profile"]["Coins"], 500);
  // A fee equal to the whole balance is accepted: 500 - 500 = 0.
  EXPECT_EQ(Start("race", "Winterland").body["data"]["Profile"]["Coins"], 0);
  auto refused = Start("race", "Winterland");
  EXPECT_EQ(refused.ErrorType(), kConditionFailed);
  // A refused mutation carries a null result beside its error, so a client cannot take it for a
  // profile.
  EXPECT_TRUE(refused.body["data"]["Profile"].is_null());
  EXPECT_EQ(Coins(), 0);
  // The balance is 0 here, so a fee check would have answered with a failed condition. The other
  // error type shows that the course is looked at first.
  EXPECT_EQ(Start("classic", "Atlantis").ErrorType(), "BadRequestException");
  EXPECT_EQ(Start("classic", "ComingSoon").ErrorType(), "BadRequestException");
}

TEST_P(EconomyTest, FinishPaysThePrizeShareAndCupsOfThePlaceOnce) {
  struct Case {
    int place, coins, cups;
  };
  // DeathValley: fee 250, prize 750; shares 100/50/25/0 percent.
  const Case cases[] = {{1, 750, 30}, {2, 375, 20}, {3, 187, 10}, {4, 0, 5}, {6, 0, 0}};
  // Running totals, carried from case to case because the rounds share one profile. Coins go 1000,
  // 1500, 1625, 1562, 1312 and 1062 after each round, and cups end at 65. Third place earns 25
  // percent of 750, which is 187.5, rounded down to 187.
  int coins = 1000, cups = 0;
  for (const auto& k : cases) {
    coins -= 250;
    // Asserted, because without an open match the checks below would fail for the wrong reason.
    ASSERT_EQ(Start("classic", "DeathValley").body["data"]["Profile"]["Coins"], coins);
    auto finish = Finish("classic", "DeathValley", k.place);
    coins += k.coins;
    cups += k.cups;
    EXPECT_EQ(finish.body["data"]["profileAndRewards"]["Reward"], (json{{"Coins", k.coins}, {"Cups", k.cups}})) << k.place;
    EXPECT_EQ(finish.body["data"]["profileAndRewards"]["Profile"], (json{{"Coins", coins}, {"Cups", cups}})) << k.place;
    // The match is closed: a second finish is refused.
    EXPECT_EQ(Finish("classic", "DeathValley", k.place).ErrorType(), kConditionFailed);
  }
}

TEST_P(EconomyTest, FinishNeedsAnOpenMatchOfThatCourseAndMode) {
  // Nothing has been started yet, so there is no match to finish.
  EXPECT_EQ(Finish("classic", "GreenPark", 1).ErrorType(), kConditionFailed);
  Start("classic", "GreenPark");
  // A finish with the wrong mode or course must not close the match. The correct one further down
  // still gets paid.
  EXPECT_EQ(Finish("race", "GreenPark", 1).ErrorType(), kConditionFailed);
  EXPECT_EQ(Finish("classic", "DeathValley", 1).ErrorType(), kConditionFailed);
  // Place 7 is out of range even though the match is open, while place 6 is valid and pays
  // nothing.
  EXPECT_EQ(Finish("classic", "GreenPark", 7).ErrorType(), "BadRequestException");
  EXPECT_EQ(Finish("classic", "GreenPark", 1).body["data"]["profileAndRewards"]["Reward"]["Coins"], 300);
  // A new start abandons the previous match.
  Start("race", "GreenPark");
  Start("race", "DeathValley");
  EXPECT_EQ(Finish("race", "GreenPark", 1).ErrorType(), kConditionFailed);
  // An empty error type means the answer had no error.
  EXPECT_EQ(Finish("race", "DeathValley", 1).ErrorType(), "");
}

TEST_P(EconomyTest, FreeCoinsFollowTheTimer) {
  const long long t0 = Clock().NowSeconds();
  auto first = FreeCoins();
  // The next claim is due 14400 seconds, or four hours, after this one, counted from the service
  // clock.
  EXPECT_EQ(first.body["data"]["profileAndRewards"],
            (json{{"Profile", {{"Coins", 1100}, {"FreeCoinsNext", t0 + 14400}, {"Timestamp", t0}}}, {"Reward", {{"Coins", 100}}}}));
  EXPECT_EQ(FreeCoins().ErrorType(), kConditionFailed);
  // One second early is still refused. At exactly t0 + 14400 the claim is accepted, so the limit
  // itself counts as due.
  SetTime(t0 + 14399);
  EXPECT_EQ(FreeCoins().ErrorType(), kConditionFailed);
  SetTime(t0 + 14400);
  auto second = FreeCoins();
  // Counted from the second claim: t0 + 14400 + 14400.
  EXPECT_EQ(second.body["data"]["profileAndRewards"]["Profile"]["FreeCoinsNext"], t0 + 28800);
  // Two paid claims, 1000 + 2 * 100. The two refused ones added nothing.
  EXPECT_EQ(Coins(), 1200);
}

TEST_P(EconomyTest, AdsLadderGoesInOrderOncePerPeriod) {
  const long long period = 86400;
  // Ten seconds into day number 20000. Dividing the time by 86400 gives 20000, which is the number
  // stored for an ad watched now.
  SetTime(period * 20000 + 10);
  EXPECT_EQ(Ad("RewardedVideo_2").ErrorType(), kConditionFailed);  // ad 1 comes first
  auto first = Ad("RewardedVideo_1");
  EXPECT_EQ(first.body["data"]["profileAndRewards"]["Reward"], (json{{"Coins", 50}, {"Gems", 0}}));
  EXPECT_EQ(first.body["data"]["profileAndRewards"]["Profile"]["AdFirst"], 20000);
  // -1 marks an ad that has never been watched.
  EXPECT_EQ(first.body["data"]["profileAndRewards"]["Profile"]["AdSecond"], -1);
  EXPECT_EQ(Ad("RewardedVideo_1").ErrorType(), kConditionFailed);  // once per period
  // The second ad has not been watched yet, so the third cannot be skipped to.
  EXPECT_EQ(Ad("RewardedVideo_3").ErrorType(), kConditionFailed);
  EXPECT_EQ(Ad("RewardedVideo_2").ErrorType(), "");
  EXPECT_EQ(Ad("RewardedVideo_3").body["data"]["profileAndRewards"]["Reward"], (json{{"Coins", 0}, {"Gems", 2}}));
  auto fourth = Ad("RewardedVideo_4");
  // The first ad gave 50 coins and the third 2 gems. The totals of 1150 and 17, from 1000 and 10
  // at the start, leave 100 coins and 5 gems for the second and fourth together.
  EXPECT_EQ(fourth.body["data"]["profileAndRewards"]["Profile"],
            (json{{"Coins", 1150}, {"Gems", 17}, {"AdFirst", 20000}, {"AdSecond", 20000}, {"AdThird", 20000},
                  {"AdFourth", 20000}, {"Timestamp", period * 20000 + 10}}));
  EXPECT_EQ(Ad("RewardedVideo_4").ErrorType(), kConditionFailed);
  // A name that is not a step of the ladder is wrong input, not a step taken too early.
  EXPECT_EQ(Ad("AdFreeCoins").ErrorType(), "BadRequestException");

  // The next period opens the ladder again from the first ad.
  SetTime(period * 20001);
  // The second ad was watched in the last period, but so was the first: its stored 20000 no longer
  // matches 20001, so the order starts over. The time is the first second of the new period, which
  // already belongs to it.
  EXPECT_EQ(Ad("RewardedVideo_2").ErrorType(), kConditionFailed);
  EXPECT_EQ(Ad("RewardedVideo_1").body["data"]["profileAndRewards"]["Profile"]["AdFirst"], 20001);
}

TEST_P(EconomyTest, SelectionsNeedOwnedClubsAndKnownSettings) {
  auto club = Run("mutation { Profile: profile_select(ID: \"" + id_ + "\", Club: \"Frost\", Setting: \"GreenPark\") { SelectedClubs { GreenPark DeathValley } } }");
  // Only the course named in Setting changes; DeathValley keeps its default club.
  EXPECT_EQ(club.body["data"]["Profile"]["SelectedClubs"], (json{{"GreenPark", "Frost"}, {"DeathValley", "Dune"}}));
  auto notOwned = Run("mutation { Profile: profile_select(ID: \"" + id_ + "\", Club: \"Golden\", Setting: \"GreenPark\") { SelectedClubs { GreenPark } } }");
  // "Golden" is refused as a condition on this profile, unlike the unknown setting below, which no
  // profile could use.
  EXPECT_EQ(notOwned.ErrorType(), kConditionFailed);
  auto badSetting = Run("mutation { Profile: profile_select(ID: \"" + id_ + "\", Club: \"Rain\", Setting: \"Moon\") { CurrentBall } }");
  EXPECT_EQ(badSetting.ErrorType(), "BadRequestException");
  // A club is chosen per course, so without a Setting there is nothing to attach it to. A trail,
  // as below, needs none.
  auto alone = Run("mutation { Profile: profile_select(ID: \"" + id_ + "\", Club: \"Rain\") { CurrentBall } }");
  EXPECT_EQ(alone.ErrorType(), "BadRequestException");
  auto trail = Run("mutation { Profile: profile_select(ID: \"" + id_ + "\", Trail: \"Sparks\") { CurrentTrail } }");
  EXPECT_EQ(trail.body["data"]["Profile"]["CurrentTrail"], "Sparks");
}

GOLF_ON_EVERY_STORE(EconomyTest);

}  // namespace
}  // namespace golf::service::test
