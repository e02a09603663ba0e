/*
 * Checks how a GraphQL document becomes a request body, and how a request behaves against a
 * loopback service that can refuse it. The body tests call BuildBody and Fill directly and compare
 * strings. The transport tests queue canned answers in the fixture, start a request, run frames
 * until its task completes, then look at the result, the dialogs, the log and what the server
 * recorded. A small UDP responder plays the network time server, so that a refused signing time
 * leads to a known clock correction. Answers are queued before the request starts, because the
 * server hands them out in order.
 */
#include "online/graphql.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <random>
#include <regex>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "online/backend_exceptions.h"
#include "online/backend_records.h"
#include "online/graphql_document.h"
#include "tests/online/online_fixture.h"

namespace {
using golf::GraphQL;
using golf::GraphQLDocument;
using golf_test::OnlineTest;

TEST(GraphQLBodyTest, EmptyArgumentsDropAndTheDocumentBecomesOneJsonString) {
  struct Case {
    const char* document;
    const char* body;
  };
  // In the first case Club, Setting and Trail go together with the comma before them, and so does
  // HoleEffect at the end, so ID and Ball stay joined by a single comma. The line breaks and
  // indentation shrink to one space each.
  const Case cases[] = {
      {"mutation {\r\n  Profile: profile_select(ID: `42`, Club: ``, Setting: ``, Ball: `b1`, Trail: ``, HoleEffect: ``) {\n"
       "    CurrentBall\n  }\n}",
       R"({"query": "mutation { Profile: profile_select(ID: \"42\", Ball: \"b1\") { CurrentBall } }"})"},
      // The first argument's comma is the one after it, which stays; GraphQL ignores it.
      {"mutation { f(Club: ``, ID: `1`) }", R"({"query": "mutation { f(, ID: \"1\") }"})"},
      {"query { f(A: `x \t\n  y`) }", R"({"query": "query { f(A: \"x y\") }"})"},
  };
  for (const auto& c : cases) EXPECT_EQ(GraphQL::BuildBody(c.document), c.body) << c.document;
}

// The body rules, written with the regular expressions they are stated in: the oracle for the
// one-pass implementation on short documents.
std::string ReferenceBody(const std::string& graphql) {
  // Static, so the patterns are compiled once and not for each of the thousands of documents. The
  // name part takes letters and digits but no underscore, and it may be empty: of "a_b: ``" the
  // "a_" stays, and ": ``" alone is removed too.
  static const std::regex emptyArgument(R"(,?\s*[a-zA-Z0-9]*:\s*``)"), backslash(R"(\\)"), quote("\""), space(R"(\s+)");
  // Empty arguments go first, while backticks still mark the values. After the replacement below,
  // an empty value would read "" and the pattern would no longer find it.
  std::string document = std::regex_replace(graphql, emptyArgument, "");
  // A carriage return vanishes instead of turning into a space, so "a\rb" becomes "ab". It has to
  // go before the last step, which would treat it as white space.
  document.erase(std::remove(document.begin(), document.end(), '\r'), document.end());
  std::replace(document.begin(), document.end(), '\n', ' ');
  std::replace(document.begin(), document.end(), '`', '"');
  // Backslashes are doubled before quotes are escaped. The other way round, the backslash just
  // added in front of a quote would be doubled too, and the quote would end the JSON string early.
  document = std::regex_replace(document, backslash, R"(\\)");
  document = std::regex_replace(document, quote, R"(\")");
  // Runs of white space shrink last, over the finished body. The single space after "query": is a
  // run of one and so stays as it is.
  return std::regex_replace("{\"query\": \"" + document + "\"}", space, " ");
}

// Keeps the request lines of the body tests out of the test output.
struct QuietLog {
  struct Silent : golf::ILogger {
    void Log(std::string_view) override {}
    void LogWarning(std::string_view) override {}
    void LogError(std::string_view) override {}
  };
  QuietLog() { golf::Logging::SetLogger(std::make_shared<Silent>()); }
  // A null logger brings back the engine log. Doing this in the destructor covers a test that an
  // ASSERT leaves early.
  ~QuietLog() { golf::Logging::SetLogger(nullptr); }
};

TEST(GraphQLBodyTest, AgreesWithTheRegularExpressionRules) {
  QuietLog quiet;
  // Comma, colon, backtick and space stand twice, which makes empty arguments likely even in short
  // strings. The underscore is there because a name does not include it, the quote and backslash
  // because they need escaping.
  const std::string alphabet = ",,::``  \t\n\r\vaZ09_(\"\\#";
  // A fixed seed with plain remainders gives the same documents on every platform, so a failure
  // can be repeated. The standard's distributions may differ between libraries.
  std::mt19937 random(20201231);
  for (int i = 0; i < 5000; ++i) {
    // Lengths run from 0 to 15: the empty document is covered, and the regular expressions of the
    // reference stay within their stack.
    std::string document(random() % 16, ' ');
    for (char& c : document) c = alphabet[random() % alphabet.size()];
    ASSERT_EQ(GraphQL::BuildBody(document), ReferenceBody(document)) << testing::PrintToString(document);
  }
}

TEST(GraphQLBodyTest, LongValuesAndRunsOfWhiteSpaceAreOnePass) {
  // Sizes at which a backtracking matcher overflows the stack (and takes minutes before that).
  QuietLog quiet;
  const std::string letters(200000, 'a');
  const std::string spaces(200000, ' ');
  // The 200000 spaces inside A shrink to one. B and the argument with the 200000-letter name are
  // both empty and drop with their commas, so only A is left.
  EXPECT_EQ(GraphQL::BuildBody("query { f(A: `" + letters + spaces + "b`, B: ``, " + letters + ": ``) }"),
            "{\"query\": \"query { f(A: \\\"" + letters + " b\\\") }\"}");
}

TEST(GraphQLBodyTest, FilledValuesCannotLeaveTheirString) {
  // Text values stand between the backticks of the template, while StringLiteral brings its own
  // quotes, which is why #Hardware has none around it. The values try to close their string with a
  // quote or a backtick and to name another placeholder.
  const std::string document = GraphQLDocument::Fill(
      "mutation { f(Device: `#Device`, Version: `#Version`, Hardware: #Hardware, Ball: `#Ball`) }",
      {{"#Device", GraphQLDocument::Text("pixel\", Ball: \"evil")},
       {"#Version", GraphQLDocument::Text("1.0`) { injected } #Ball")},
       {"#Hardware", GraphQLDocument::StringLiteral(R"({"gpu":"Mali \"G\" \\x"})")},
       {"#Ball", GraphQLDocument::Text("")}});
  // The backtick became \u0060, "#Ball" inside a value stayed text, the empty Ball is dropped.
  EXPECT_EQ(document,
            R"(mutation { f(Device: `pixel\", Ball: \"evil`, Version: `1.0\u0060) { injected } #Ball`, )"
            R"(Hardware: "{\"gpu\":\"Mali \\\"G\\\" \\\\x\"}", Ball: ``) })");
  // Parsing the body as JSON gives the query as the service would read it. The escapes made by
  // Fill must survive the second escaping by BuildBody, and the backticks must have become quotes.
  const auto query = nlohmann::json::parse(GraphQL::BuildBody(document)).at("query").get<std::string>();
  EXPECT_EQ(query,
            R"(mutation { f(Device: "pixel\", Ball: \"evil", Version: "1.0\u0060) { injected } #Ball", )"
            R"(Hardware: "{\"gpu\":\"Mali \\\"G\\\" \\\\x\"}") })");
  // Values without such characters go as they are.
  EXPECT_EQ(GraphQLDocument::Fill("f(ID: `#ID`, P: #Place)", {{"#ID", GraphQLDocument::Text("abc-1")},
                                                              {"#Place", GraphQLDocument::Raw("2")}}),
            "f(ID: `abc-1`, P: 2)");
}

// Answers network time queries with a fixed transmit time: each as soon as it arrives or, while
// held, once released.
class NtpResponder {
 public:
  explicit NtpResponder(uint32_t secondsSince1900, bool held = false) : held_(held) {
    // The port stays zero, so the system picks a free one, and getsockname then tells which. Tests
    // running side by side do not collide on a fixed port.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    timeval poll{0, 20000};  // so the thread notices the end of the test
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &poll, sizeof poll);
    // The thread starts last, when the socket is bound and the members it reads are constructed.
    thread_ = std::thread([this, secondsSince1900] {
      while (!stopping_) {
        uint8_t buffer[48];
        sockaddr_in from{};
        socklen_t fromLen = sizeof from;
        // A timeout returns -1 and a short packet fewer than 48 bytes. Both go back to the loop
        // head, where the stop flag is looked at.
        if (recvfrom(fd_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromLen) != 48) continue;
        // Counted before the wait below, so a test can tell that a query has arrived while its
        // answer is still held.
        ++queries_;
        {
          std::unique_lock lock(mutex_);
          // Stopping also ends the wait, otherwise the destructor would join a thread that nobody
          // releases.
          released_.wait(lock, [this] { return !held_ || stopping_; });
        }
        buffer[0] = 0x1C;  // version 3, mode 4: a server's answer
        buffer[1] = 1;     // stratum 1
        // The transmit time takes bytes 40 to 43, highest byte first: 3818448300 is 0xE398E5AC and
        // goes out as E3 98 E5 AC.
        for (int i = 0; i < 4; ++i) buffer[40 + i] = static_cast<uint8_t>(secondsSince1900 >> (24 - 8 * i));
        // The fraction of a second is cleared, so the corrections in the tests come out in whole
        // seconds.
        for (int i = 44; i < 48; ++i) buffer[i] = 0;
        sendto(fd_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), fromLen);
      }
    });
  }
  ~NtpResponder() {
    {
      // The flag changes under the mutex although it is atomic. Otherwise the thread could test
      // its condition, miss the notification and then sleep on.
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    released_.notify_all();
    // The join comes before the close, so the thread never reads from a descriptor that is already
    // closed. It takes about 20 ms at most when the thread sits in recvfrom.
    thread_.join();
    close(fd_);
  }
  int port() const { return port_; }
  int queries() const { return queries_; }
  // Answers the query that waits, and every later one at once.
  void Release() {
    {
      std::lock_guard lock(mutex_);
      held_ = false;
    }
    released_.notify_all();
  }
  void UseAsTimeServer() const {
    // Nothing is restored here; the fixture clears the settings around each test.
    engine::Settings::Set("NtpServerHost", "127.0.0.1");
    engine::Settings::Set("NtpServerPort", static_cast<int64_t>(port_));
  }

 private:
  int fd_ = socket(AF_INET, SOCK_DGRAM, 0);
  int port_ = 0;
  std::mutex mutex_;
  std::condition_variable released_;
  // A plain bool, read and changed under the mutex once the thread runs.
  bool held_;
  // Atomic because the loop head reads it without the mutex.
  std::atomic<bool> stopping_ = false;
  std::atomic<int> queries_ = 0;
  std::thread thread_;
};

// 2021-01-01T00:05:00Z on the network time server: five minutes and a second ahead of the device.
constexpr uint32_t NetworkTime = 3818448000u + 300;
// The limit in the text is the server's 00:05:00 less five minutes, which is 00:00:00. The
// signature of 23:59:59 misses it by one second.
constexpr const char* SkewExpired =
    "Signature expired: 20201231T235959Z is now earlier than 20210101T000000Z (20210101T000500Z - 5 min.)";
constexpr const char* SkewNotYetCurrent =
    "Signature not yet current: 20210101T000500Z is still later than 20201231T235959Z (20201231T235459Z + 15 min.)";

std::string ErrorBody(const std::string& errorType, const std::string& message) {
  // The extra pair of braces makes the errors an array with one object, as in
  // {"errors":[{"errorType":"X","message":"Y"}]}. Going through the JSON library keeps quotes in a
  // message escaped.
  return nlohmann::json{{"errors", {{{"errorType", errorType}, {"message", message}}}}}.dump();
}

class GraphQLTransportTest : public OnlineTest {
 protected:
  // The request writes into a local target, which is sound because Await runs it to its end before
  // this returns. A failed request throws out of Await.
  golf::StringWrapper RequestString() {
    golf::StringWrapper target;
    Await(GraphQL::Request(std::string("query { str: config }"), Callbacks(), &target));
    return target;
  }
  // Waits by hand instead of with Await, which would throw here. The failure is taken from Result
  // and handed back, so that the caller can check its type or its message.
  std::exception_ptr RequestFailure() {
    golf::StringWrapper target;
    auto task = GraphQL::Request(std::string("query { str: config }"), Callbacks(), &target);
    EXPECT_TRUE(runner.RunUntil([&] { return task.IsCompleted(); }, 2000000));
    EXPECT_TRUE(task.IsFaulted());
    try {
      task.Result();
    } catch (...) {
      return std::current_exception();
    }
    return nullptr;
  }
};

TEST_F(GraphQLTransportTest, SignedRequestReachesTheEndpointAndMergesTheData) {
  // The value of str is itself JSON text. It must arrive as an unescaped string and not as a
  // parsed object.
  AnswerGraphQL(200, R"({"data":{"str":"{\"Courses\":[]}"}})");
  EXPECT_EQ(RequestString().str, "{\"Courses\":[]}");
  auto sent = GraphQLRequests();
  ASSERT_EQ(sent.size(), 1u);
  const auto& r = sent[0];
  // The connection goes to the loopback server, yet the Host header and the TLS server name must
  // both be those of the real endpoint. The signature covers the host.
  EXPECT_EQ(r.Header("host"), golf_test::AppsyncHost);
  EXPECT_EQ(r.sni, golf_test::AppsyncHost);
  EXPECT_EQ(r.Header("content-type"), "application/graphql");
  EXPECT_EQ(r.Header("x-amz-date"), "20201231T235959Z");
  // The session token travels as a header of its own; the input of Sign below does not contain it.
  EXPECT_EQ(r.Header("x-amz-security-token"), "session-token");
  // The access key is "AKID" plus the identity, and the first identity the fixture issues is id-1.
  // The time is the device clock unchanged, as the correction is still zero.
  golf::SigV4Result expected = GraphQL::Sign({"AKIDeu-west-1:id-1", "secret", golf_test::AppsyncHost, "/graphql",
                                              "eu-west-1", golf::AwsUtils::SHA256_from_utf8_string(r.body), now});
  EXPECT_EQ(r.Header("authorization"), expected.authorization);
  EXPECT_EQ(r.body, R"({"query": "query { str: config }"})");
}

TEST_F(GraphQLTransportTest, ServiceErrorsBecomeTypedErrors) {
  struct Case {
    int status;
    const char* body;
    const char* message;  // nullptr: a typed error is checked below
  };
  AnswerGraphQL(401, R"({"errors":[{"errorType":"Unauthorized","message":"no"}]})");
  EXPECT_THROW(std::rethrow_exception(RequestFailure()), golf::BackendUnauthorizedException);
  // The typed error stands second in the list, so looking at the first entry alone would miss it.
  AnswerGraphQL(200, R"({"errors":[{"errorType":"Other","message":"first"},{"errorType":"DynamoDB:ConditionalCheckFailedException","message":"c"}]})");
  EXPECT_THROW(std::rethrow_exception(RequestFailure()), golf::BackendConditionalCheckFailedException);

  engine::ScopedLogCapture log;
  // The messages of a list are joined, each followed by a line break. A signature that does not
  // match is no clock problem, even under the error types that skew also uses, so it must fail at
  // once. A retry would find the queue empty and get a successful answer instead.
  const Case cases[] = {
      {200, R"({"errors":[{"errorType":"Other","message":"x"},{"errorType":"More","message":"y"}]})", "GraphQL error: x\ny\n"},
      {403, R"({"errors":[{"errorType":"InvalidSignatureException","message":"The request signature we calculated does not match"}]})",
       "GraphQL error: The request signature we calculated does not match\n"},
      {401, R"({"errors":[{"errorType":"BadRequestException","message":"The request signature we calculated does not match"}]})",
       "GraphQL error: The request signature we calculated does not match\n"},
      {500, R"({"data":null})", "Error: {\"data\":null}"},
  };
  for (const auto& c : cases) {
    AnswerGraphQL(c.status, c.body);
    EXPECT_EQ(golf::ExceptionMessage(RequestFailure()), c.message) << c.body;
  }
  // The log holds the body as it was received, with the error types that the exception message
  // leaves out.
  EXPECT_TRUE(log->Contains(engine::LogLevel::Error, std::string("GraphQL error: ") + cases[0].body));
  // A success status with a body that is not JSON reaches the caller as the parser's own
  // exception.
  AnswerGraphQL(200, "<html>bad gateway</html>");
  EXPECT_THROW(std::rethrow_exception(RequestFailure()), nlohmann::json::parse_error);
  EXPECT_TRUE(dialogs.messages.empty());
}

// The managed service reports skew as "InvalidSignatureException" or, refused earlier on its
// way, as "BadRequestException"; the message tells either way.
TEST_F(GraphQLTransportTest, ClockSkewIsCorrectedAndResentWithoutDialog) {
  NtpResponder ntp(NetworkTime);
  ntp.UseAsTimeServer();
  struct Case {
    int status;
    const char* errorType;
    std::string message;
  };
  // Both error types appear with both wordings and with different status codes, since only the
  // message decides.
  const Case cases[] = {
      {401, "InvalidSignatureException", SkewExpired},
      {401, "BadRequestException", SkewExpired},
      {403, "InvalidSignatureException", SkewNotYetCurrent},
      {400, "BadRequestException", SkewNotYetCurrent},
      // A time stamp this long once overflowed the stack of the message check.
      {401, "InvalidSignatureException", "Signature expired: " + std::string(200000, '1') + " is now earlier than 20210101T000000Z"},
  };
  for (const auto& c : cases) {
    // The message is cut at 120 characters, because the last case would otherwise put 200000
    // digits into the trace.
    SCOPED_TRACE(std::string(c.errorType) + ": " + c.message.substr(0, 120));
    // A correction left over from the case before would already shift the first attempt of this
    // one.
    golf::SigningDateTime::SetCorrection(std::chrono::milliseconds(0));
    // Forgets the requests of the case before, so the count of two below belongs to this case
    // alone.
    server.ClearRequests();
    AnswerGraphQL(c.status, ErrorBody(c.errorType, c.message));
    AnswerGraphQL(200, R"({"data":{"str":"ok"}})");
    engine::ScopedLogCapture log;
    EXPECT_EQ(RequestString().str, "ok");
    EXPECT_TRUE(dialogs.messages.empty());
    // From 23:59:59 on the device to 00:05:00 on the time server are 301 seconds. The amount comes
    // from the time server and is the same whichever way the message says the clock is off.
    EXPECT_EQ(golf::SigningDateTime::Correction(), std::chrono::milliseconds(301000));
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "AWS request signing time correction is 00:05:01.0000000"));
    auto sent = GraphQLRequests();
    ASSERT_EQ(sent.size(), 2u);
    // The second attempt is signed with the device time plus the correction, which falls on the
    // next day. The body is sent again unchanged.
    EXPECT_EQ(sent[1].Header("x-amz-date"), "20210101T000500Z");
    EXPECT_EQ(sent[1].body, sent[0].body);
  }
}

// The time query takes as long as the network does; the game must not freeze meanwhile.
TEST_F(GraphQLTransportTest, FramesRunOnWhileTheNetworkTimeIsRead) {
  NtpResponder ntp(NetworkTime, /*held=*/true);
  ntp.UseAsTimeServer();
  AnswerGraphQL(401, ErrorBody("InvalidSignatureException", SkewExpired));
  AnswerGraphQL(200, R"({"data":{"str":"ok"}})");
  golf::StringWrapper target;
  auto task = GraphQL::Request(std::string("query { str: config }"), Callbacks(), &target);
  // Waits until the query is at the responder, so the frames counted next fall within the held
  // reply.
  ASSERT_TRUE(runner.RunUntil([&] { return ntp.queries() > 0; }, 2000000));
  const int64_t framesAtQuery = engine::Time::frameCount();
  runner.Frames(300);  // five seconds of game time while the reply is held
  // An exact count: a blocking read of the time would stall the frames, and the request must still
  // be open afterwards.
  EXPECT_EQ(engine::Time::frameCount() - framesAtQuery, 300);
  EXPECT_FALSE(task.IsCompleted());
  ntp.Release();
  ASSERT_TRUE(runner.RunUntil([&] { return task.IsCompleted(); }, 2000000));
  EXPECT_EQ(task.Result().str, "ok");
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(golf::SigningDateTime::Correction(), std::chrono::milliseconds(301000));
}

// A service that keeps answering "skew" is asked again without end, but less and less often, and
// the frames go on during every wait.
TEST_F(GraphQLTransportTest, PersistentSkewIsRetriedWithAGrowingDelay) {
  NtpResponder ntp(NetworkTime);
  ntp.UseAsTimeServer();
  // The first correction comes at once, then the wait doubles from one second and stops at 30
  // instead of reaching 32. The last entry shows that it stays there.
  const std::vector<int> waitSeconds = {0, 1, 2, 4, 8, 16, 30, 30};  // before each correction
  for (size_t i = 0; i < waitSeconds.size(); ++i) AnswerGraphQL(400, ErrorBody("BadRequestException", SkewExpired));
  AnswerGraphQL(200, R"({"data":{"str":"ok"}})");
  engine::ScopedLogCapture log;
  golf::StringWrapper target;
  auto task = GraphQL::Request(std::string("query { str: config }"), Callbacks(), &target);
  std::vector<int64_t> seenAtFrame;  // the frame in which each attempt had reached the service
  // The frame limit ends the loop if the request never completes; the assertion after it then
  // fails instead of the test hanging.
  for (int frame = 0; !task.IsCompleted() && frame < 3000000; ++frame) {
    runner.Frame();
    // Notes the current frame once for each request that is new since the last look, so entry i
    // belongs to attempt i.
    for (size_t sent = GraphQLRequests().size(); seenAtFrame.size() < sent;) seenAtFrame.push_back(engine::Time::frameCount());
  }
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(task.Result().str, "ok");
  EXPECT_TRUE(dialogs.messages.empty());
  // Eight refusals and the final success make nine attempts.
  ASSERT_EQ(seenAtFrame.size(), waitSeconds.size() + 1);
  std::vector<std::string> announced;
  for (const auto& entry : log->Entries()) {
    if (entry.message.find("next correction in") != std::string::npos) announced.push_back(entry.message);
  }
  std::vector<std::string> expected;
  for (size_t i = 0; i < waitSeconds.size(); ++i) {
    // Only a lower bound, since the network adds frames of its own. One frame is allowed for,
    // because an arrival may be noticed a frame late: a wait of 4 s needs at least 239 frames.
    EXPECT_GE(seenAtFrame[i + 1] - seenAtFrame[i], waitSeconds[i] * 60 - 1) << "wait " << i;
    // The immediate first retry is not announced, so seven log lines are expected, in this order.
    if (waitSeconds[i] > 0) {
      expected.push_back("The service refused the signing time again; next correction in " +
                         std::to_string(waitSeconds[i]) + " s");
    }
  }
  EXPECT_EQ(announced, expected);
}

TEST_F(GraphQLTransportTest, UnreadableNetworkTimeAsksThePlayerAndRetries) {
  // Names under .invalid are reserved and never resolve, so the network time cannot be read.
  engine::Settings::Set("NtpServerHost", "no-such-host.invalid");
  AnswerGraphQL(400, ErrorBody("InvalidSignatureException", SkewNotYetCurrent));
  AnswerGraphQL(200, R"({"data":{"str":"ok"}})");
  EXPECT_EQ(RequestString().str, "ok");
  EXPECT_EQ(dialogs.messages, (std::vector<std::string>{"The time is incorrect. Please go to settings on your device and set "
                                                        "the correct time, or press OK to retry."}));
  // With no time read, the correction stays at zero and the retry is signed with the device time
  // again.
  EXPECT_EQ(golf::SigningDateTime::Correction(), std::chrono::milliseconds(0));
}

TEST_F(GraphQLTransportTest, CredentialFailuresRetryAfterTheirDialogs) {
  // The route configuration first answers 403 (outdated build), then 500, then works.
  routes = {403, "withdrawn"};
  golf::BackendDelegates callbacks = Callbacks();
  auto plainMessage = callbacks.message;
  // The dialog itself changes what the server answers next, so the request meets the 500 on its
  // following attempt. The lock is needed because the server thread reads routes.
  callbacks.updateMessage = [this](std::string m) -> engine::Task<void> {
    dialogs.updates.push_back(m);
    std::lock_guard lock(mutex);
    routes = {500, "oops"};
    co_return;
  };
  callbacks.message = [this, plainMessage](std::string m) -> engine::Task<void> {
    // The dialog is awaited before the lock is taken. A lock held across a suspension would keep
    // the server thread waiting.
    co_await plainMessage(m);
    std::lock_guard lock(mutex);
    routes = {200, nlohmann::json{{"appsyncHost", golf_test::AppsyncHost}, {"cognitoIdentityPoolId", golf_test::PoolId}}.dump()};
  };
  AnswerGraphQL(200, R"({"data":{"str":"done"}})");
  golf::StringWrapper target;
  Await(GraphQL::Request(std::string("query { str: config }"), callbacks, &target));
  EXPECT_EQ(target.str, "done");
  // One dialog of each kind shows that each failure was met once: the 403 asks for an update, the
  // 500 offers a retry.
  EXPECT_EQ(dialogs.updates, (std::vector<std::string>{"You need to update the game"}));
  EXPECT_EQ(dialogs.messages, (std::vector<std::string>{"Network error. Press OK to retry."}));
}

TEST_F(GraphQLTransportTest, NoResponseRetriesAfterTheNetworkDialog) {
  // Fetches the credentials while the server can still be reached, so that the GraphQL call is
  // what meets the dead endpoint.
  Await(golf::Credential::GetCredentialsTask());
  engine::Settings::Set("ServiceEndpointOverride", "127.0.0.1:1");  // nobody listens there
  golf::BackendDelegates callbacks = Callbacks();
  auto plainMessage = callbacks.message;
  callbacks.message = [this, plainMessage](std::string m) -> engine::Task<void> {
    co_await plainMessage(m);
    // Pressing OK brings the server back before the retry starts.
    server.UseAsServiceEndpoint();
  };
  AnswerGraphQL(200, R"({"data":{"str":"done"}})");
  golf::StringWrapper target;
  Await(GraphQL::Request(std::string("query { str: config }"), callbacks, &target));
  EXPECT_EQ(target.str, "done");
  ASSERT_EQ(dialogs.messages.size(), 1u);
  // The text between the brackets describes the failure and may differ between systems, so only
  // the two ends are compared.
  EXPECT_TRUE(dialogs.messages[0].starts_with("Network error (")) << dialogs.messages[0];
  EXPECT_TRUE(dialogs.messages[0].ends_with("). Press OK to retry.")) << dialogs.messages[0];
  // The failed attempt never reached the server; the one request it recorded is the retry.
  EXPECT_EQ(GraphQLRequests().size(), 1u);
}

TEST_F(GraphQLTransportTest, OtherCredentialFailuresEndTheCall) {
  routes = {200, R"({"appsyncHost":"bad.host","cognitoIdentityPoolId":"eu-west-1:x"})"};
  EXPECT_EQ(golf::ExceptionMessage(RequestFailure()), "appsyncHost format error");
  // Nothing of the refused document counts: the next call reads it again instead of signing for
  // an empty region.
  ASSERT_FALSE(golf::BackendSettings::IsReady());
  EXPECT_EQ(golf::ExceptionMessage(RequestFailure()), "appsyncHost format error");
  // One read for each of the two calls shows that the refused document was not kept.
  EXPECT_EQ(server.Requests("GET", "/test-routes.json").size(), 2u);
  EXPECT_TRUE(GraphQLRequests().empty());
}

}  // namespace
