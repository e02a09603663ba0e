/*
 * Checks how the client reads its route configuration and then uses it to fetch named data files.
 * The first test feeds BackendSettings directly with a config URL and a JSON document, from which
 * regions and an analytics id are derived; these settings are static, so it resets them between
 * scenarios and at the end. The fixture tests run RouteDataHelper against canned responses: a file
 * name leads through the configuration's dataFiles to a URL, and the ETag found there decides
 * whether the text already held can be reused.
 */
#include "online/route_data_helper.h"

#include "online/aws_utils.h"
#include "online/backend_exceptions.h"
#include "online/backend_settings.h"
#include "online/prefs_cache.h"
#include "tests/online/online_fixture.h"

namespace {
using golf::BackendSettings;
using golf_test::CannedResponse;
using golf_test::OnlineTest;

TEST(BackendSettingsTest, RouteConfigurationIsReadAndChecked) {
  BackendSettings::Reset();
  BackendSettings::InitConfigUrl("https://host/configs/release-7.json");
  // The id is the last path segment without its extension.
  EXPECT_EQ(BackendSettings::AppSyncIdForAnalytics, "release-7");
  BackendSettings::InitAppSync(R"({"appsyncHost":"svc.appsync-api.us-west-2.amazonaws.com","cognitoIdentityPoolId":"us-west-2:abc"})");
  EXPECT_TRUE(BackendSettings::IsReady());
  // The document names no appsyncUri, so the default path applies. Both regions are cut out of
  // longer values: the third label of the host, and the part of the pool id before the colon.
  EXPECT_EQ(BackendSettings::AppsyncUri, "/graphql");
  EXPECT_EQ(BackendSettings::AppsyncRegion, "us-west-2");
  EXPECT_EQ(BackendSettings::CognitoIdentityPoolRegion, "us-west-2");
  // An id taken from the URL outranks the host's first label, "svc", which is used only when the
  // URL yields none, as in the next scenario.
  EXPECT_EQ(BackendSettings::AppSyncIdForAnalytics, "release-7");

  BackendSettings::Reset();
  BackendSettings::InitConfigUrl("no-slash-at-all");
  EXPECT_EQ(BackendSettings::AppSyncIdForAnalytics, "NullAppSyncId");
  BackendSettings::InitAppSync(
      R"({"appsyncHost":"svc.appsync-api.us-west-2.amazonaws.com","cognitoIdentityPoolId":"us-west-2:abc","appsyncUri":"/v2/graphql"})");
  EXPECT_EQ(BackendSettings::AppSyncIdForAnalytics, "svc");
  EXPECT_EQ(BackendSettings::AppsyncUri, "/v2/graphql");

  // A refused document changes nothing: neither a fresh state nor the settings read before.
  struct Case {
    const char* json;
    const char* message;
  };
  const std::string valid = R"({"appsyncHost":"svc.appsync-api.us-west-2.amazonaws.com","cognitoIdentityPoolId":"us-west-2:abc"})";
  for (bool readBefore : {false, true}) {
    BackendSettings::Reset();
    if (readBefore) BackendSettings::InitAppSync(valid);
    // Each entry fails for one reason: no pool id at all, a pool id with three colon-separated
    // parts instead of two, and a host with four labels instead of five. The last also carries
    // "/v3", which must not be left behind in AppsyncUri.
    for (const auto& c : {Case{R"({"appsyncHost":"a.b.c.d.e"})", "Route config format error"},
                          Case{R"({"appsyncHost":"a.b.c.d.e","cognitoIdentityPoolId":"r:x:y"})", "cognitoIdentityPoolId format error"},
                          Case{R"({"appsyncHost":"a.b.c.d","cognitoIdentityPoolId":"r:x","appsyncUri":"/v3"})", "appsyncHost format error"}}) {
      SCOPED_TRACE(std::string(c.json) + (readBefore ? " after a valid one" : " first"));
      try {
        BackendSettings::InitAppSync(std::string(c.json));
        // This records a failure without throwing, so the state checks below still run.
        ADD_FAILURE() << "accepted";
      } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), c.message);
      }
      EXPECT_EQ(BackendSettings::IsReady(), readBefore);
      EXPECT_EQ(BackendSettings::AppsyncHost, readBefore ? "svc.appsync-api.us-west-2.amazonaws.com" : "");
      EXPECT_EQ(BackendSettings::CognitoIdentityPoolId, readBefore ? "us-west-2:abc" : "");
      EXPECT_EQ(BackendSettings::AppsyncUri, readBefore ? "/graphql" : "");
      EXPECT_EQ(BackendSettings::AppsyncRegion, readBefore ? "us-west-2" : "");
      EXPECT_EQ(BackendSettings::CognitoIdentityPoolRegion, readBefore ? "us-west-2" : "");
      EXPECT_EQ(BackendSettings::AppSyncIdForAnalytics, readBefore ? "svc" : "NullAppSyncId");
      EXPECT_EQ(BackendSettings::RouteConfigData.appsyncHost, BackendSettings::AppsyncHost);
    }
  }
  // The JSON library's parse_error does not derive from std::runtime_error, so the handler in the
  // loop would not catch it.
  EXPECT_THROW(BackendSettings::InitAppSync(std::string("not json")), nlohmann::json::parse_error);
  EXPECT_THROW(BackendSettings::RouteConfigData["missing"], golf::BackendRouteConfigDataNotFountException);
  BackendSettings::Reset();
}

class RouteDataTest : public OnlineTest {
 protected:
  RouteDataTest() {
    routes = {200, nlohmann::json{{"appsyncHost", golf_test::AppsyncHost},
                                  {"cognitoIdentityPoolId", golf_test::PoolId},
                                  {"dataFiles", {{"levels", "https://golf-routes.s3.eu-west-1.amazonaws.com/levels.json"}}}}
                       .dump()};
    // Reads fileText and eTag at request time under the mutex, so a test can change both under the
    // same lock and the next request sees a matching pair.
    server.On("GET", "/levels.json", [this](const golf_test::RecordedRequest&) {
      std::lock_guard lock(mutex);
      return CannedResponse{200, fileText, {{"ETag", "\"" + eTag + "\""}}, "application/json"};
    });
    // The cache is a singleton; an ETag remembered from an earlier test would suppress the first
    // download.
    golf::PrefsCache::Instance().ClearAllUsed();
  }
  ~RouteDataTest() override { golf::PrefsCache::Instance().ClearAllUsed(); }
  // The first member of the result is true when the text was downloaded and false when the held
  // copy was used.
  std::pair<bool, std::string> Load() { return Await(golf::RouteDataHelper::LoadOrDownloadData("levels", Callbacks())); }
  // Counts GET requests only, so a check of the headers by another method does not register as a
  // download.
  size_t Downloads() const { return server.Requests("GET", "/levels.json").size(); }

  std::string fileText = "{\"holes\":3}";
  // Must be the MD5 of the same text as fileText, since the restart case compares the stored
  // text's hash with it.
  std::string eTag = golf::AwsUtils::MD5_upper_hex("{\"holes\":3}");
};

TEST_F(RouteDataTest, DownloadsOnlyWhenTheETagDiffers) {
  EXPECT_EQ(Load(), std::make_pair(true, fileText));
  EXPECT_EQ(engine::Prefs::GetString("AppSync.PlayerPreferences.levels"), fileText);
  EXPECT_EQ(Load(), std::make_pair(false, fileText));  // the ETag is known in memory
  EXPECT_EQ(Downloads(), 1u);

  // After a restart the stored text's MD5 matches the quoted ETag, in any letter case.
  golf::PrefsCache::Instance().ClearAllUsed();
  engine::Prefs::SetString("AppSync.PlayerPreferences.levels", fileText);
  for (auto& c : eTag) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(Load(), std::make_pair(false, fileText));
  EXPECT_EQ(Downloads(), 1u);

  {
    std::lock_guard lock(mutex);
    fileText = "{\"holes\":4}";
    // Matches neither the remembered ETag nor the MD5 of the stored text, so a download is forced.
    eTag = "v2";
  }
  EXPECT_EQ(Load(), std::make_pair(true, std::string("{\"holes\":4}")));
  EXPECT_EQ(engine::Prefs::GetString("AppSync.PlayerPreferences.levels"), "{\"holes\":4}");
}

TEST_F(RouteDataTest, WithdrawnConfigurationShowsTheUpdateDialogAndRetries) {
  // Keeps a copy of the good response, because the next line overwrites it and the callback needs
  // it back.
  auto served = routes;
  routes = {403, ""};
  auto callbacks = Callbacks();
  callbacks.updateMessage = [this, served](std::string m) -> engine::Task<void> {
    dialogs.updates.push_back(m);
    std::lock_guard lock(mutex);
    // Without this swap the retry would meet the 403 again.
    routes = served;
    co_return;
  };
  EXPECT_EQ(Await(golf::RouteDataHelper::LoadOrDownloadData("levels", callbacks)).second, fileText);
  EXPECT_EQ(dialogs.updates, (std::vector<std::string>{"You need to update the game"}));
}

TEST_F(RouteDataTest, HeaderAndUrlFailures) {
  // Returns the text of the exception that Result() rethrows, or "no failure" so that an
  // unexpected success fails the comparison. The parameter is generic because the tasks have
  // different result types.
  auto failure = [&](auto task) {
    // An ASSERT would not compile here, as it returns void from a lambda that returns a string.
    EXPECT_TRUE(runner.RunUntil([&] { return task.IsCompleted(); }, 2000000));
    try {
      task.Result();
    } catch (const std::exception& e) {
      return std::string(e.what());
    }
    return std::string("no failure");
  };
  EXPECT_EQ(failure(golf::RouteDataHelper::GetHeaderFromUrl("ETag", "")), "head request with default url");
  EXPECT_EQ(failure(golf::RouteDataHelper::GetTextDataFromUrl("")), "head request with default url");
  const std::string url = "https://golf-routes.s3.eu-west-1.amazonaws.com/levels.json";
  EXPECT_EQ(failure(golf::RouteDataHelper::GetHeaderFromUrl("X-Missing", url)),
            "response for head request with url: " + url + ", has no header: X-Missing");
  EXPECT_EQ(failure(golf::RouteDataHelper::GetRequest("https://golf-routes.s3.eu-west-1.amazonaws.com/absent")), "NetworkError");
  // The configuration loads normally but lists only "levels", so the lookup error reaches the
  // caller.
  EXPECT_EQ(failure(golf::RouteDataHelper::LoadOrDownloadData("unlisted", Callbacks())), "key not found in dataFiles");
}

}  // namespace
