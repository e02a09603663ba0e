// The static host: route configuration per environment, the withdrawn-build answer, data files
// with their MD5 ETag, and the certificate covering every service host name.
#include <fstream>

#include "tests/service/service_fixture.h"

namespace golf::service::test {
namespace {

class RouteFilesTest : public ServiceTest {
 protected:
  std::string Url(const std::string& path) { return Client().Url(Config().StaticHost(), path); }
};

TEST_P(RouteFilesTest, RouteConfigurationNamesTheServiceHosts) {
  auto r = Client().Http().Send("GET", Url("/route/development.json"));
  ASSERT_EQ(r.status, 200);
  auto doc = json::parse(r.body);
  EXPECT_EQ(doc["appsyncHost"], Config().AppsyncHost());
  EXPECT_EQ(doc["cognitoIdentityPoolId"], Config().identityPoolId);
  EXPECT_EQ(doc["appsyncUri"], "/graphql");
  // The game reads the region as the third of five labels and the pool region before the colon.
  const std::string host = doc["appsyncHost"];
  // Four dots make five labels. In a host shaped like a.b.region.c.d, the nested find lands on the
  // second dot, the text after it starts with the third label, and rfind at position 0 tests for
  // that prefix alone.
  EXPECT_EQ(std::count(host.begin(), host.end(), '.'), 4);
  EXPECT_EQ(host.substr(host.find('.', host.find('.') + 1) + 1).rfind(Config().region + ".", 0), 0u);
  EXPECT_EQ(Client().Http().Send("GET", Url("/route/store.json")).status, 200);
  EXPECT_EQ(Client().Http().Send("GET", Url("/route/unknown.json")).status, 404);
}

TEST_P(RouteFilesTest, WithdrawnConfigurationAnswers403) {
  // The running service is stopped before its configuration is edited, and a new one is started on
  // the same folder to read the change. The client is replaced as well, since it was made for the
  // old service.
  service_.reset();
  auto config = json::parse(std::ifstream(dir_ / "service.json"));
  config["withdrawnRoutes"] = {"release-6"};
  config["routes"] = {"development", "release-7"};
  std::ofstream(dir_ / "service.json") << config.dump();
  service_ = std::make_unique<Service>(Options());
  service_->Start();
  client_ = std::make_unique<GameClient>(*service_);
  // A withdrawn build gets 403, distinct from the 404 that a name never configured gets.
  EXPECT_EQ(Client().Http().Send("GET", Url("/route/release-6.json")).status, 403);
  EXPECT_EQ(Client().Http().Send("GET", Url("/route/release-7.json")).status, 200);
}

TEST_P(RouteFilesTest, DataFilesCarryTheirMd5AsETag) {
  const std::string text = "Ada\nGrace\nLinus\n";
  // The file is added while the service is running, so the route document requested next has to
  // pick it up without a restart.
  std::ofstream(dir_ / "files" / "names.txt") << text;
  auto route = json::parse(Client().Http().Send("GET", Url("/route/development.json")).body);
  EXPECT_EQ(route["dataFiles"]["names.txt"], "https://" + Config().StaticHost() + "/files/names.txt");

  // The quotes are part of an ETag's value, so they are compared too.
  const std::string md5 = "\"a57fd30bafa48e38dcb053014ebb6fc8\"";  // md5sum of the text
  auto head = Client().Http().Send("HEAD", Url("/files/names.txt"));
  EXPECT_EQ(head.status, 200);
  EXPECT_TRUE(head.body.empty());
  auto get = Client().Http().Send("GET", Url("/files/names.txt"));
  EXPECT_EQ(get.body, text);
  // HEAD and GET must agree, or a client that checks with HEAD first would take an unchanged file
  // for a new one.
  EXPECT_EQ(get.headers["etag"], head.headers["etag"]);
  EXPECT_EQ(head.headers["etag"], md5);
  // Sending the tag back unchanged spares the download.
  auto cached = Client().Http().Send("GET", Url("/files/names.txt"), {{"If-None-Match", get.headers["etag"]}});
  EXPECT_EQ(cached.status, 304);
  // Leaving the folder by plain or percent-encoded dots, a hidden name and a missing file all get
  // the same 404, so the answer does not reveal which of them exist.
  for (const char* path : {"/files/../service.key", "/files/.hidden", "/files/missing.txt", "/files/%2e%2e%2fservice.json"}) {
    EXPECT_EQ(Client().Http().Send("GET", Url(path)).status, 404) << path;
  }
}

TEST_P(RouteFilesTest, CertificateCoversTheServiceHostsOnly) {
  for (const auto& host : {Config().IdentityHost(), Config().UserPoolHost(), Config().AppsyncHost(), Config().StaticHost()}) {
    auto r = Client().Http().Send("GET", Client().Url(host, "/"));
    // Any status will do, as the root path need not be served; status 0 would mean that no answer
    // came over TLS.
    EXPECT_NE(r.status, 0) << host << ": " << r.error;
  }
  auto other = Client().Http().Send("GET", "https://example.com/");
  // A host name outside the service's own gets no HTTP answer, only a client-side error.
  EXPECT_EQ(other.status, 0);
  EXPECT_FALSE(other.error.empty());
}

GOLF_ON_EVERY_STORE(RouteFilesTest);

}  // namespace
}  // namespace golf::service::test
