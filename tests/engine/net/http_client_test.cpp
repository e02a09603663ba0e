/*
 * Drives HttpClient against a real TLS listener in the same process and checks both what the
 * caller gets back and what the server saw. Engine settings point the client at that listener and
 * its certificate, and two tests replace these settings midway to force a failure. All tests but
 * the concurrent one go through Run, which sends one request and pumps frames until its task
 * completes. A transport failure arrives as a response with received false and a text in error,
 * not as an exception.
 */
#include "engine/net/http_client.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/core/settings.h"
#include "tests/engine/net/test_https_server.h"

namespace {

using engine::HttpRequest;
using engine::HttpResponse;
using golf_test::CannedResponse;
using golf_test::RecordedRequest;

class HttpClientTest : public ::testing::Test {
 protected:
  // Clear has to come first: it would otherwise wipe the endpoint and certificate path that
  // UseAsServiceEndpoint stores.
  void SetUp() override {
    engine::Settings::Clear();
    server.UseAsServiceEndpoint();
  }
  void TearDown() override { engine::Settings::Clear(); }

  // Sends one request and runs the frame loop until the task is done, because the task completes
  // through the runner. The check is EXPECT, not ASSERT, since gtest's fatal assertions cannot be
  // used in a function that returns a value.
  HttpResponse Run(HttpRequest request) {
    auto task = engine::HttpClient::Current().Send(std::move(request));
    EXPECT_TRUE(runner.RunUntil([&] { return task.IsCompleted(); }, 1000000));
    return task.Result();
  }

  // Members are destroyed in reverse order, so the runner goes before the server it was talking
  // to.
  golf_test::TestHttpsServer server;
  engine::HeadlessRunner runner;
};

TEST_F(HttpClientTest, GetHeadAndPostCarryHeadersBodyAndStatus) {
  server.On("GET", "/file.json", [](const RecordedRequest&) {
    return CannedResponse{200, "{\"a\":1}", {{"ETag", "\"ABC\""}}, "application/json"};
  });
  // The reply echoes the request body and one header, so a single string comparison proves that
  // both reached the server.
  server.On("POST", "/", [](const RecordedRequest& r) {
    return CannedResponse{418, "echo:" + r.body + ":" + r.Header("x-amz-target"), {}, "text/plain"};
  });

  HttpResponse got = Run({"GET", "https://golf-routes.s3.eu-west-1.amazonaws.com/file.json", {}, "", 0});
  ASSERT_TRUE(got.received) << got.error;
  EXPECT_EQ(got.status, 200);
  EXPECT_EQ(got.body, "{\"a\":1}");
  // Header returns a pointer that is null for a missing name, hence the ASSERT before it is
  // dereferenced. The lookups use "etag" and "ETAG" for a header sent as "ETag", so matching must
  // ignore case.
  ASSERT_NE(got.Header("etag"), nullptr);
  EXPECT_EQ(*got.Header("ETAG"), "\"ABC\"");

  // No HEAD route is registered; the server falls back to the GET handler. The client must keep
  // the headers and still report an empty body.
  HttpResponse head = Run({"HEAD", "https://golf-routes.s3.eu-west-1.amazonaws.com/file.json", {}, "", 0});
  ASSERT_TRUE(head.received);
  EXPECT_EQ(head.body, "");
  EXPECT_EQ(*head.Header("ETag"), "\"ABC\"");

  HttpResponse posted = Run({"POST", "https://cognito-identity.eu-west-1.amazonaws.com/",
                             {{"X-AMZ-TARGET", "Op"}, {"Content-Type", "application/x-amz-json-1.1"}}, "{\"k\":2}", 0});
  ASSERT_TRUE(posted.received);
  EXPECT_EQ(posted.status, 418);  // an HTTP error is still a response
  EXPECT_EQ(posted.body, "echo:{\"k\":2}:Op");

  // The requests ran one after another, so the record is in sending order: GET, HEAD, POST.
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[1].method, "HEAD");
  EXPECT_EQ(requests[2].Header("content-type"), "application/x-amz-json-1.1");
}

// The connection goes to loopback, yet the Host header and the TLS server name must still carry
// the host from the URL.
TEST_F(HttpClientTest, EndpointOverrideKeepsHostHeaderAndServerName) {
  server.On("GET", "/", [](const RecordedRequest&) { return CannedResponse{}; });
  ASSERT_TRUE(Run({"GET", "https://abc.appsync-api.eu-west-1.amazonaws.com/", {}, "", 0}).received);
  auto r = server.Requests().back();
  EXPECT_EQ(r.Header("host"), "abc.appsync-api.eu-west-1.amazonaws.com");
  EXPECT_EQ(r.sni, "abc.appsync-api.eu-west-1.amazonaws.com");
}

TEST_F(HttpClientTest, TlsIsVerified) {
  // A name outside the certificate and a missing trust anchor both fail, with curl's text.
  HttpResponse wrongName = Run({"GET", "https://example.org/", {}, "", 0});
  EXPECT_FALSE(wrongName.received);
  EXPECT_FALSE(wrongName.error.empty());

  engine::Settings::Set("TrustedCertificatePath", "");
  // This host name is in the certificate's list, so a failure here comes from trust and not from a
  // name mismatch.
  HttpResponse untrusted = Run({"GET", "https://golf.localhost/", {}, "", 0});
  EXPECT_FALSE(untrusted.received);
  EXPECT_NE(untrusted.error.find("certificate"), std::string::npos) << untrusted.error;
  // Both attempts ended in the handshake, before any HTTP request could reach the server's record.
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(HttpClientTest, OnlyHttpsIsSent) {
  // The route exists, so a request that slipped through would be answered and recorded, not lost
  // unnoticed.
  server.On("GET", "/", [](const RecordedRequest&) { return CannedResponse{}; });
  for (const char* url : {"http://golf.localhost/", "HTTP://golf.localhost/", "golf.localhost/", "ftp://golf.localhost/",
                          "https:/golf.localhost/", ""}) {
    HttpResponse refused = Run({"GET", url, {}, "", 0});
    EXPECT_FALSE(refused.received) << url;
    EXPECT_EQ(refused.error, "Refused a URL that is not https:// (only encrypted connections are allowed)") << url;
  }
  EXPECT_TRUE(server.Requests().empty());
  // URL schemes ignore case, so the upper-case form must pass. It also shows that the server was
  // reachable during the refusals above.
  EXPECT_TRUE(Run({"GET", "HTTPS://golf.localhost/", {}, "", 0}).received);
}

TEST_F(HttpClientTest, TransportFailuresAreResponsesWithCurlsText) {
  // A port held bound but never listening: connection refused, and no other test can take it.
  int closed = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in closedAddr{};
  closedAddr.sin_family = AF_INET;
  closedAddr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(closed, reinterpret_cast<sockaddr*>(&closedAddr), sizeof closedAddr);
  // The address was bound with port 0, which lets the system pick a free port; getsockname reads
  // back which one it chose.
  socklen_t closedLen = sizeof closedAddr;
  getsockname(closed, reinterpret_cast<sockaddr*>(&closedAddr), &closedLen);
  engine::Settings::Set("ServiceEndpointOverride", std::to_string(ntohs(closedAddr.sin_port)));
  HttpResponse refused = Run({"GET", "https://golf.localhost/", {}, "", 0});
  close(closed);
  EXPECT_FALSE(refused.received);
  // The first letter is left out so that both "Connect" and "connect" match.
  EXPECT_NE(refused.error.find("onnect"), std::string::npos) << refused.error;

  // A listener that never answers: the request's own time-out ends it.
  int silent = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(silent, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  // The kernel completes TCP connections for a listening socket even though accept is never
  // called, so the client connects and then waits for a TLS answer that does not come.
  listen(silent, 4);
  socklen_t len = sizeof addr;
  getsockname(silent, reinterpret_cast<sockaddr*>(&addr), &len);
  engine::Settings::Set("ServiceEndpointOverride", std::to_string(ntohs(addr.sin_port)));
  HttpResponse timedOut = Run({"GET", "https://golf.localhost/", {}, "", 50});
  EXPECT_FALSE(timedOut.received);
  // curl words it by the phase the time ran out in: "Operation timed out ..." or, when the
  // handshake was under way, "SSL connection timeout".
  EXPECT_TRUE(timedOut.error.find("timed out") != std::string::npos ||
              timedOut.error.find("timeout") != std::string::npos)
      << timedOut.error;
  // Without a time-out of its own, a request to such a peer still ends once it stalls.
  engine::Settings::Set("HttpStallTimeoutSeconds", 1);
  HttpResponse stalled = Run({"GET", "https://golf.localhost/", {}, "", 0});
  close(silent);
  EXPECT_FALSE(stalled.received);
  EXPECT_FALSE(stalled.error.empty());
}

// Both requests are in flight before any frame runs. Different statuses and bodies show that the
// answers are not mixed up, and the pending count must go from 2 back to 0.
TEST_F(HttpClientTest, ConcurrentRequestsCompleteIndependently) {
  server.On("GET", "/a", [](const RecordedRequest&) { return CannedResponse{200, "A", {}, "text/plain"}; });
  server.On("GET", "/b", [](const RecordedRequest&) { return CannedResponse{201, "B", {}, "text/plain"}; });
  auto a = engine::HttpClient::Current().Send({"GET", "https://golf.localhost/a", {}, "", 0});
  auto b = engine::HttpClient::Current().Send({"GET", "https://golf.localhost/b", {}, "", 0});
  EXPECT_EQ(engine::HttpClient::Current().PendingCount(), 2u);
  ASSERT_TRUE(runner.RunUntil([&] { return a.IsCompleted() && b.IsCompleted(); }, 1000000));
  ASSERT_TRUE(a.Result().received) << a.Result().error;
  EXPECT_EQ(a.Result().body, "A");
  EXPECT_EQ(b.Result().status, 201);
  EXPECT_EQ(engine::HttpClient::Current().PendingCount(), 0u);
}

}  // namespace
