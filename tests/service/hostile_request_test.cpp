// Requests no honest client sends, over real TLS: each is refused at once and clearly, and the
// service keeps answering everyone else meanwhile.
#include <cstdio>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "tests/service/raw_tls_connection.h"
#include "tests/service/service_fixture.h"
#include "tests/service/test_stores.h"

namespace golf::service::test {
namespace {

using namespace std::chrono_literals;

// Generous bounds for an answer that should come at once; the time-outs below are longer, so an
// answer that waits for one of them fails the test.
constexpr auto kPrompt = 10s;

class HostileRequestTest : public ServiceTest {
 protected:
  // Each limit is six times kPrompt, so a connection closed or answered within kPrompt cannot owe
  // that to one of these time-outs.
  json ServiceSettings() const override {
    return {{"handshakeTimeoutMs", 60000}, {"headerTimeoutMs", 60000}, {"bodyTimeoutMs", 60000}};
  }

  // EXPECT is used because ASSERT needs a function returning void. A failed handshake is therefore
  // recorded, but the caller still gets the connection.
  std::unique_ptr<RawTlsConnection> Connect(const std::string& host) {
    auto connection = std::make_unique<RawTlsConnection>(GetService().Port());
    EXPECT_TRUE(connection->StartTls(host, GetService().CertificatePem()));
    return connection;
  }

  // Returns the ID that Login gave, which a later FinishDocument must repeat together with the
  // same course. The answer to the start itself is not checked here.
  std::string StartMatch(const TestCredentials& guest) {
    const std::string id = Client().Login(guest);
    Client().GraphQl(guest, "mutation { Profile: profile_classic_start(ID: \"" + id + "\", Course: \"GreenPark\") { Coins } }");
    return id;
  }

  // The replay goes between the quotes unescaped, so callers must pass text without quotes,
  // backslashes or line breaks.
  static std::string FinishDocument(const std::string& id, const std::string& replay) {
    return "mutation { profileAndRewards: profile_classic_finish(ID: \"" + id +
           "\", Course: \"GreenPark\", Place: 1, Time: 5, Replay: \"" + replay + "\") { Reward { Coins } } }";
  }

  // Streams a chunked body of `total` bytes (bodyAt(offset, size) gives each piece), watching for
  // an answer between chunks; the answer, and how many body bytes went out before it came.
  static std::pair<RawAnswer, std::size_t> SendChunked(
      RawTlsConnection& connection, const std::string& head, std::size_t total,
      const std::function<std::string_view(std::size_t, std::size_t)>& bodyAt) {
    constexpr std::size_t kChunk = 64 * 1024;
    std::size_t sent = 0;
    if (!connection.Send(head)) return {{}, 0};
    // The zero wait only polls, so sending goes on at full speed until an answer shows up. Without
    // this check the whole body would be pushed out before the answer was looked at.
    while (sent < total && !connection.Readable(0ms)) {
      const std::string_view piece = bodyAt(sent, std::min(kChunk, total - sent));
      char size[32];
      // A chunk is its size in hex, a line break, the bytes and another line break: a full
      // 65536-byte piece is announced as 10000.
      std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
      // A failed send may just mean that the peer has already answered and closed, so the loop
      // ends without counting this piece and the answer is still read below.
      if (!connection.Send(size + std::string(piece) + "\r\n")) break;
      sent += piece.size();
    }
    // The empty last chunk ends the body, so it may follow only when every byte went out.
    if (sent == total) connection.Send("0\r\n\r\n");
    return {connection.ReadAnswer(kPrompt), sent};
  }
};

TEST_P(HostileRequestTest, ChunkedBodyIsRefusedAtTheLimitWhoeverSendsIt) {
  const std::size_t limit = Config().maxBodyBytes;
  // Unsigned: refused before any signature is looked at, after no more than the limit was read.
  auto connection = Connect(Config().AppsyncHost());
  auto [answer, sent] = SendChunked(*connection,
                                    "POST /graphql HTTP/1.1\r\nHost: " + Config().AppsyncHost() +
                                        "\r\nContent-Type: application/graphql\r\nTransfer-Encoding: chunked\r\n\r\n",
                                    100u << 20, [filler = std::string(64 * 1024, 'x')](std::size_t, std::size_t n) {
                                      // The offset is ignored because all pieces look alike. The
                                      // returned view points into the captured filler, which lives
                                      // as long as the callback does.
                                      return std::string_view(filler).substr(0, n);
                                    });
  EXPECT_EQ(answer.status, 413);
  EXPECT_NE(answer.body.find("larger than the service accepts"), std::string::npos) << answer.body;
  EXPECT_LT(sent, 100u << 20) << "the service read the whole body";
  EXPECT_TRUE(connection->ClosedWithin(kPrompt));

  // Signed, a match finish with a 5 MiB replay: refused, and the match is still open afterwards.
  const auto guest = Client().Guest();
  const std::string id = StartMatch(guest);
  // The signature below is computed over this complete document, 5242880 replay characters
  // included, so the size is what is left to refuse.
  const std::string document = QueryBody(FinishDocument(id, std::string(5u << 20, 'r')));
  std::string head = "POST /graphql HTTP/1.1\r\nHost: " + Config().AppsyncHost() + "\r\nTransfer-Encoding: chunked\r\n";
  for (const auto& [name, value] :
       SignGraphQl(guest, Config().AppsyncHost(), "/graphql", Config().region, document, FormatAmzDate(Clock().NowSeconds()))) {
    head += name + ": " + value + "\r\n";
  }
  auto signedConnection = Connect(Config().AppsyncHost());
  auto [signedAnswer, signedSent] =
      SendChunked(*signedConnection, head + "\r\n", document.size(), [&document](std::size_t offset, std::size_t n) {
        // Here the offset matters: the pieces must add up to exactly the document that was signed.
        return std::string_view(document).substr(offset, n);
      });
  EXPECT_EQ(signedAnswer.status, 413);
  EXPECT_LT(signedSent, document.size());
  // Refusal must not come much before the limit either; one chunk of slack covers the piece in
  // flight. With a limit of 200000, two chunks (131072 bytes) would be too few and three (196608)
  // enough.
  EXPECT_GE(signedSent + 64 * 1024, limit);
  // Finishing the same match with a small replay works only if the refused request left it open.
  auto finish = Client().GraphQl(guest, FinishDocument(id, "short replay"));
  EXPECT_EQ(finish.status, 200);
  EXPECT_EQ(finish.ErrorType(), "") << finish.body.dump();
}

// Only two of the 300000 declared bytes are sent, so the refusal has to rest on the header alone.
// The test needs maxBodyBytes to stay below 300000.
TEST_P(HostileRequestTest, DeclaredBodyOverTheLimitIsRefusedBeforeItArrives) {
  auto connection = Connect(Config().AppsyncHost());
  ASSERT_TRUE(connection->Send("POST /graphql HTTP/1.1\r\nHost: " + Config().AppsyncHost() +
                               "\r\nContent-Type: application/graphql\r\nContent-Length: 300000\r\n\r\n{}"));
  // The body time-out is a minute: only an answer given at once arrives within the bound.
  const auto answer = connection->ReadAnswer(kPrompt);
  EXPECT_EQ(answer.status, 413);
  // The unread rest of the body makes the connection unusable: bytes of a next request would be
  // taken for body bytes.
  EXPECT_EQ(answer.headers.at("connection"), "close");
  EXPECT_TRUE(connection->ClosedWithin(kPrompt));
}

// Three requests leave in one write. The 404 in the middle must neither close the connection nor
// disturb the answer that follows it.
TEST_P(HostileRequestTest, PipelinedRequestsAreAnsweredInOrder) {
  const std::string host = Config().StaticHost();
  auto connection = Connect(host);
  ASSERT_TRUE(connection->Send("GET /route/development.json HTTP/1.1\r\nHost: " + host + "\r\n\r\n" +
                               "GET /route/unknown.json HTTP/1.1\r\nHost: " + host + "\r\n\r\n" +
                               "HEAD /route/store.json HTTP/1.1\r\nHost: " + host + "\r\n\r\n"));
  const auto first = connection->ReadAnswer(kPrompt);
  const auto second = connection->ReadAnswer(kPrompt);
  EXPECT_EQ(first.status, 200);
  EXPECT_NE(first.body.find(Config().identityPoolId), std::string::npos);
  EXPECT_EQ(second.status, 404);
  // A HEAD answer names its length and sends no body, so the connection stays usable.
  ASSERT_TRUE(connection->Readable(kPrompt));
  ASSERT_TRUE(connection->Send("GET /route/store.json HTTP/1.1\r\nHost: " + host + "\r\n\r\n"));
  // The flag tells the reader that no body follows. Otherwise it would take the content-length at
  // its word and swallow the start of the GET answer queued behind it.
  const auto head = connection->ReadAnswer(kPrompt, true);
  const auto get = connection->ReadAnswer(kPrompt);
  EXPECT_EQ(head.status, 200);
  EXPECT_EQ(get.status, 200);
  EXPECT_EQ(head.headers.at("content-length"), std::to_string(get.body.size()));
}

TEST_P(HostileRequestTest, HeaderValuesThatAreNotUtf8AreRefused) {
  // 0xff and 0xfe occur nowhere in UTF-8, and 0xc3 opens a two-byte sequence that is never
  // completed.
  const std::string bad = "\xff\xfe\xc3";
  // The connection is opened for host, while the Host line is part of headers. That lets the last
  // case send a broken Host after a normal handshake.
  struct Case {
    const char* name;
    std::string host;
    std::string path;
    std::string headers;
  };
  const std::vector<Case> cases = {
      {"operation", Config().IdentityHost(), "/",
       "Host: " + Config().IdentityHost() + "\r\nContent-Type: application/x-amz-json-1.1\r\nX-Amz-Target: " + bad + "\r\n"},
      {"signing date", Config().AppsyncHost(), "/graphql",
       "Host: " + Config().AppsyncHost() + "\r\nContent-Type: application/graphql\r\nX-Amz-Date: " + bad +
           "\r\nAuthorization: AWS4-HMAC-SHA256 Credential=A/20231114/local-1/appsync/aws4_request, "
           "SignedHeaders=host;x-amz-date, Signature=00\r\n"},
      {"host", Config().AppsyncHost(), "/graphql", "Host: " + bad + "\r\n"},
  };
  for (const auto& c : cases) {
    auto connection = Connect(c.host);
    ASSERT_TRUE(connection->Send("POST " + c.path + " HTTP/1.1\r\n" + c.headers + "Content-Length: 2\r\n\r\n{}"));
    const auto answer = connection->ReadAnswer(kPrompt);
    EXPECT_EQ(answer.status, 400) << c.name << ": " << answer.body;
    // The message is checked as well as the status, because the made-up credential and signature
    // could be refused for other reasons.
    EXPECT_NE(answer.body.find("not valid UTF-8"), std::string::npos) << c.name << ": " << answer.body;
  }
}

TEST_P(HostileRequestTest, MalformedOrOversizedRequestsAreRefused) {
  const std::string host = Config().StaticHost();
  // The filler alone is as long as maxHeaderBytes, so with the request line and Host the header is
  // over the limit whatever value is configured. In the chunked case, zz is no hex number.
  const struct {
    const char* name;
    std::string request;
    int status;
  } cases[] = {
      {"not HTTP", "HELLO THERE\r\n\r\n", 400},
      {"bad chunk size", "POST / HTTP/1.1\r\nHost: " + host + "\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", 400},
      {"header too large", "GET / HTTP/1.1\r\nHost: " + host + "\r\nX-Filler: " + std::string(Config().maxHeaderBytes, 'a') + "\r\n\r\n",
       431},
  };
  for (const auto& c : cases) {
    auto connection = Connect(host);
    ASSERT_TRUE(connection->Send(c.request));
    EXPECT_EQ(connection->ReadAnswer(kPrompt).status, c.status) << c.name;
    // After a framing error the start of the next request cannot be found, so the connection has
    // to end.
    EXPECT_TRUE(connection->ClosedWithin(kPrompt)) << c.name;
  }
}

TEST_P(HostileRequestTest, SilentAndTricklingConnectionsDoNotHoldOthersUp) {
  // 200 connections that never start TLS, and 200 that stop in the middle of their header.
  std::vector<std::unique_ptr<RawTlsConnection>> silent, trickling;
  for (int i = 0; i < 200; ++i) {
    silent.push_back(std::make_unique<RawTlsConnection>(GetService().Port()));
    ASSERT_TRUE(silent.back()->Connected());
  }
  // These complete the TLS handshake and then stop inside the name of a header, so they occupy a
  // later stage than the silent ones.
  for (int i = 0; i < 200; ++i) {
    trickling.push_back(Connect(Config().IdentityHost()));
    ASSERT_TRUE(trickling.back()->Send("POST / HTTP/1.1\r\nHo"));
  }
  // A normal client signs in and plays meanwhile.
  const auto guest = Client().Guest();
  const std::string id = StartMatch(guest);
  EXPECT_FALSE(id.empty());
  EXPECT_EQ(Client().GraphQl(guest, "query { val: timestamp }").status, 200);
  // They were all still open while the client was served.
  for (auto& connection : silent) EXPECT_FALSE(connection->Readable(0ms));
  for (auto& connection : trickling) EXPECT_FALSE(connection->Readable(0ms));
}

// Derives from HostileRequestTest for Connect alone: TEST_P bodies belong to the suite they name,
// so the base tests do not run again with these limits.
class ShortTimeOutTest : public HostileRequestTest {
 protected:
  json ServiceSettings() const override {
    return {{"handshakeTimeoutMs", 300}, {"headerTimeoutMs", 300}, {"bodyTimeoutMs", 300}, {"keepAliveTimeoutMs", 300}};
  }
};

// Each connection stalls at a different stage, one per setting: before the handshake, inside the
// header, after 1 of 10 body bytes, and idle after a complete answer. All limits are 300 ms, far
// below kPrompt.
TEST_P(ShortTimeOutTest, ConnectionsThatOverstayTheirTimeAreClosed) {
  auto silent = std::make_unique<RawTlsConnection>(GetService().Port());
  auto trickling = Connect(Config().IdentityHost());
  ASSERT_TRUE(trickling->Send("POST / HTTP/1.1\r\nHo"));
  auto slowBody = Connect(Config().IdentityHost());
  ASSERT_TRUE(slowBody->Send("POST / HTTP/1.1\r\nHost: " + Config().IdentityHost() + "\r\nContent-Length: 10\r\n\r\n{"));
  auto idle = Connect(Config().StaticHost());
  ASSERT_TRUE(idle->Send("GET /route/development.json HTTP/1.1\r\nHost: " + Config().StaticHost() + "\r\n\r\n"));
  EXPECT_EQ(idle->ReadAnswer(kPrompt).status, 200);
  for (auto* connection : {silent.get(), trickling.get(), slowBody.get(), idle.get()}) {
    EXPECT_TRUE(connection->ClosedWithin(kPrompt));
  }
}

TEST_P(HostileRequestTest, LogNamesGuestIdentitiesOnlyShortened) {
  // The capture has to exist before the guest is created, or the messages about the new identity
  // would be missed.
  engine::ScopedLogCapture log;
  const auto guest = Client().Guest();
  Client().Login(guest);
  // These two show that the relevant messages were captured; with an empty log the loop below
  // would pass without testing anything.
  ASSERT_TRUE(log->Contains("GetId"));
  ASSERT_TRUE(log->Contains("new profile for identity"));
  const std::string id = guest.identityId;
  // For an identity such as local-1:11111111-2222-3333-4444-555555555555 the loop looks for
  // 11111111-222, which no message may contain.
  const std::string afterRegion = id.substr(id.find(':') + 1);
  for (const auto& entry : log->Entries()) {
    EXPECT_EQ(entry.message.find(afterRegion.substr(0, 12)), std::string::npos) << entry.message;
  }
  // Enough is left to tell identities apart.
  EXPECT_TRUE(log->Contains(id.substr(0, id.find(':') + 7)));
}

// A TEST_P suite runs only once it is instantiated, so the derived fixture needs a line of its
// own.
GOLF_ON_EVERY_STORE(HostileRequestTest);
GOLF_ON_EVERY_STORE(ShortTimeOutTest);

}  // namespace
}  // namespace golf::service::test
