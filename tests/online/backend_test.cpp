#include "online/backend.h"

#include "model/config_service.h"
#include "engine/core/application.h"
#include "online/backend_exceptions.h"
#include "tests/online/online_fixture.h"

namespace {
using golf::Backend;
using golf::Profile;
using golf_test::OnlineTest;

class BackendTest : public OnlineTest {
 protected:
  BackendTest() {
    Profile& p = Profile::Instance();
    p.SetID("42");
    p.Coins = 3;
    p.Gems = 7;
    p.Cups = 1;
    p.SelectedClubs = {{"GreenPark", "old"}, {"Winterland", "local"}};
    p.CurrentTrail = "";
    p.CurrentHoleParticle = "sparkles";
    changed = p.ProfileChanged.Subscribe([this] { ++profileChanges; });
  }
  ~BackendTest() override { changed.Dispose(); }
  std::string LastQuery() {
    auto sent = GraphQLRequests();
    return sent.empty() ? "" : QueryOf(sent.back());
  }
  int profileChanges = 0;
  engine::Subscription changed;
};

TEST_F(BackendTest, SelectionsSendOnlyTheirArguments) {
  AnswerGraphQL(200, R"({"data":{"Profile":{"SelectedClubs":{"GreenPark":"driver","DeathValley":"wedge"}}}})");
  EXPECT_TRUE(Await(Backend::ChangeClub(Callbacks(), "driver", "GreenPark")));
  EXPECT_EQ(LastQuery(),
            "mutation { Profile: profile_select(ID: \"42\", Club: \"driver\", Setting: \"GreenPark\") { SelectedClubs { "
            "GreenPark DeathValley } } }");
  EXPECT_EQ(Profile::Instance().SelectedClubs,
            (std::map<std::string, std::string>{{"GreenPark", "driver"}, {"DeathValley", "wedge"}}));
  EXPECT_EQ(profileChanges, 1);

  AnswerGraphQL(200, R"({"data":{"Profile":{"CurrentBall":"b1"}}})");
  Await(Backend::ChangeBall(Callbacks(), "b1"));
  EXPECT_EQ(LastQuery(), "mutation { Profile: profile_select(ID: \"42\", Ball: \"b1\") { CurrentBall } }");
  EXPECT_EQ(Profile::Instance().CurrentBall, "b1");
  EXPECT_EQ(profileChanges, 2);

  AnswerGraphQL(200, R"({"data":{"Profile":{"CurrentTrail":"fire"}}})");
  Await(Backend::ChangeTrail(Callbacks(), "fire"));
  EXPECT_EQ(Profile::Instance().CurrentTrail, "fire");
  AnswerGraphQL(200, R"({"data":{"Profile":{"CurrentHoleEffect":"stars"}}})");
  Await(Backend::ChangeHoleEffect(Callbacks(), "stars"));
  EXPECT_EQ(LastQuery(), "mutation { Profile: profile_select(ID: \"42\", HoleEffect: \"stars\") { CurrentHoleEffect } }");
  EXPECT_EQ(Profile::Instance().CurrentHoleParticle, "sparkles");  // no member of that name
  EXPECT_EQ(profileChanges, 2);
}

TEST_F(BackendTest, FinishAndAdsReturnTheRewardAndUpdateTotals) {
  AnswerGraphQL(200, R"({"data":{"profileAndRewards":{"Profile":{"Coins":120,"Cups":9},"Reward":{"Coins":100,"Cups":8}}}})");
  auto reward = Await(Backend::ClassicFinish(Callbacks(), "GreenPark", 2, 0, std::nullopt));
  EXPECT_EQ(LastQuery(),
            "mutation { profileAndRewards: profile_classic_finish(ID: \"42\", Course: \"GreenPark\", Place: 2, Time: 0) { "
            "Profile { Coins Cups } Reward { Coins Cups } } }");
  ASSERT_TRUE(reward);
  EXPECT_EQ(reward->Coins, 100);
  EXPECT_EQ(reward->Cups, 8);
  EXPECT_EQ(Profile::Instance().Coins, 120);
  EXPECT_EQ(Profile::Instance().Cups, 9);
  EXPECT_EQ(Profile::Instance().Gems, 7);

  AnswerGraphQL(200, R"({"data":{"profileAndRewards":{"Profile":{"Gems":12},"Reward":{"Coins":0,"Gems":5}}}})");
  auto ad = Await(Backend::AdsLadder(Callbacks(), "RewardedVideo_1"));
  EXPECT_EQ(LastQuery(),
            "mutation { profileAndRewards: profile_ads(ID: \"42\", AdsID: \"RewardedVideo_1\") { Profile { Coins Gems AdFirst "
            "AdSecond AdThird AdFourth Timestamp } Reward { Coins Gems } } }");
  ASSERT_TRUE(ad);
  EXPECT_EQ(ad->Coins, 0);
  EXPECT_EQ(ad->Cups, 0);
  EXPECT_EQ(ad->Gems, 5);

  AnswerGraphQL(200, R"({"data":{"profileAndRewards":{"Profile":{"Coins":5},"Reward":{"Coins":5}}}})");
  Await(Backend::RaceFinish(Callbacks(), "Winterland", 1, 65432, std::string("replay\"data")));
  EXPECT_EQ(LastQuery(),
            "mutation { profileAndRewards: profile_race_finish(ID: \"42\", Course: \"Winterland\", Place: 1, Time: 65432, "
            "Replay: \"replay\\\"data\") { Profile { Coins Cups } Reward { Coins Cups } } }");
  EXPECT_EQ(profileChanges, 3);
}

TEST_F(BackendTest, FailuresBecomeDialogsAndFailureValues) {
  AnswerGraphQL(200, R"({"errors":[{"errorType":"Boom","message":"broken"}]})");
  EXPECT_EQ(Await(Backend::GetTimestamp(Callbacks())), -1);
  ASSERT_EQ(dialogs.errors.size(), 1u);
  EXPECT_EQ(dialogs.errors[0].first, "GraphQL error: broken\n");
  EXPECT_EQ(dialogs.errors[0].second, "std::runtime_error: GraphQL error: broken\n");

  AnswerGraphQL(200, R"({"data":{"val":1700000000}})");
  EXPECT_EQ(Await(Backend::GetTimestamp(Callbacks())), 1700000000);
  EXPECT_EQ(Profile::Instance().Timestamp, 1700000000);

  AnswerGraphQL(200, R"({"errors":[{"errorType":"DynamoDB:ConditionalCheckFailedException","message":"c"}]})");
  EXPECT_FALSE(Await(Backend::ClassicStart(Callbacks(), "DeathValley")));
  EXPECT_EQ(dialogs.errors.back().first, "ConditionalCheckFailedException");

  // The identity is gone: desync dialog, no fatal one.
  Await(golf::Credential::GetCredentialsTask());
  golf::Credential::ResetState();
  {
    std::lock_guard lock(mutex);
    deletedIds.insert("eu-west-1:id-1");
  }
  EXPECT_FALSE(Await(Backend::RaceStart(Callbacks(), "DeathValley")));
  ASSERT_EQ(dialogs.desyncs.size(), 1u);
  EXPECT_EQ(dialogs.desyncs[0], "Cognito user has been deleted. Clear user identifier.");
  EXPECT_EQ(dialogs.errors.size(), 2u);
}

TEST_F(BackendTest, DeleteAttributionAndModeratorEdits) {
  AnswerGraphQL(200, R"({"data":{"profile_delete":true}})");
  EXPECT_TRUE(Await(Backend::ProfileDelete(Callbacks())));
  EXPECT_EQ(LastQuery(), "mutation { profile_delete(ID: \"42\") }");
  EXPECT_EQ(dialogs.desyncs, (std::vector<std::optional<std::string>>{std::nullopt}));
  EXPECT_EQ(profileChanges, 0);

  server.ClearRequests();
  EXPECT_FALSE(Await(Backend::ProfileAttribution(Callbacks(), std::string())));
  EXPECT_FALSE(Await(Backend::ProfileAttribution(Callbacks(), std::nullopt)));
  EXPECT_TRUE(GraphQLRequests().empty());

  AnswerGraphQL(200, R"({"data":{"Profile":{"Attribution":"{\"source\":\"ad\"}"}}})");
  EXPECT_TRUE(Await(Backend::ProfileAttribution(Callbacks(), std::string("{\"source\":\"ad`\"}"))));
  EXPECT_EQ(LastQuery(),
            "mutation { Profile: profile_attribution(ID: \"42\", Data: \"{\\\"source\\\":\\\"ad\\u0060\\\"}\") { Attribution } }");
  EXPECT_EQ(Profile::Instance().Attribution, "{\"source\":\"ad\"}");
  AnswerGraphQL(200, R"({"errors":[{"errorType":"X","message":"no"}]})");
  EXPECT_FALSE(Await(Backend::ProfileAttribution(Callbacks(), std::string("x"))));
  EXPECT_TRUE(dialogs.errors.empty());

  AnswerGraphQL(200, R"({"errors":[{"errorType":"UnauthorizedException","message":"no"}]})");
  Await(Backend::AdminProfileModify(Callbacks(), "mutation { Profile: admin_profile_modify(ID: `#ID`, Profile: {Coins: 5}) { Coins } }"));
  EXPECT_EQ(LastQuery(), "mutation { Profile: admin_profile_modify(ID: \"42\", Profile: {Coins: 5}) { Coins } }");
  EXPECT_EQ(dialogs.messages, (std::vector<std::string>{"Please log in"}));
  EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(BackendTest, LoginAppliesTheConfigurationAndFillsTheProfile) {
  engine::Settings::Set("DevelopmentRouteConfigUrl", golf_test::RoutesUrl);
  engine::Settings::Set("StoreRouteConfigUrl", golf_test::RoutesUrl);
  engine::Settings::Set("cognitoModeratorUserPoolId", golf_test::UserPoolId);
  engine::Settings::Set("cognitoModeratorAppClientId", "client-id");
  engine::Settings::Set("cognitoModeratorAppClientSecret", "client-secret");
  AnswerGraphQL(200, R"({"data":{"str":"{\"Courses\":[{\"Course\":\"DeathValley\",\"EntryFee\":100}],\"Timers\":{\"AdsLadder\":\"3600\"}}"}})");
  AnswerGraphQL(200, R"({"data":{"Profile":{"ID":"p-77","Coins":500,"Clubs":[{"ClubId":"c1","Level":2}],"SelectedClubs":{"GreenPark":"c1"}}}})");
  EXPECT_TRUE(Await(Backend::Login(Callbacks(), R"("{\"gpu\":\"llvmpipe \\\"x\\\"\"}")")));

  const auto& config = golf::ConfigService::Instance().Config();
  ASSERT_TRUE(config && config->Settings && config->Timers);
  EXPECT_EQ((*config->Settings)[0].EntryFee, 100);
  EXPECT_EQ((*config->Settings)[0].Prize, 0);
  EXPECT_EQ(config->Timers->AdsLadder, 3600);
  EXPECT_FALSE(config->AwardsByPlace);
  EXPECT_EQ(Profile::Instance().ID(), "p-77");
  EXPECT_EQ(engine::Prefs::GetString("player_id"), "p-77");
  EXPECT_EQ(Profile::Instance().Coins, 500);
  EXPECT_EQ(profileChanges, 1);
  EXPECT_EQ(golf::BackendSettings::AppSyncIdForAnalytics, "test-routes");

  auto sent = GraphQLRequests();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(QueryOf(sent[0]), "query { str: config }");
  const std::string query = QueryOf(sent[1]);
  EXPECT_NE(query.find("Device: \"" + engine::Application::deviceUniqueIdentifier() + "\""), std::string::npos) << query;
  EXPECT_NE(query.find("Hardware: \"{\\\"gpu\\\":\\\"llvmpipe \\\\\\\"x\\\\\\\"\\\"}\")"), std::string::npos) << query;
}

TEST_F(BackendTest, PreStoreIsNotImplemented) {
  EXPECT_THROW(Backend::RouteConfigUrlFor(engine::GameEnvironment::PreStore), std::logic_error);
  EXPECT_THROW(Backend::RouteConfigUrlFor(static_cast<engine::GameEnvironment>(9)), std::out_of_range);
  engine::Settings::Set("StoreRouteConfigUrl", "https://store/routes.json");
  EXPECT_EQ(Backend::RouteConfigUrlFor(engine::GameEnvironment::Store), "https://store/routes.json");
}

}  // namespace
