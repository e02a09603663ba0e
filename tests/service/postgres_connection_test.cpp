// The libpq wrapper against a real server: values bound by name, columns read by name, clear
// errors, and the transaction's bounded retry.
#include <gtest/gtest.h>

#include <stdexcept>

#include "service/storage/postgres_pool.h"
#include "tests/support/postgres_server.h"

namespace golf::service {
namespace {

using golf::test::PostgresServer;

// Names become numbers in order of first appearance in the SQL, not in the order they were set,
// and a repeated name reuses its number. In the second case the quoted :a is skipped, so :b
// becomes $1 and the later :a becomes $2.
TEST(PostgresParametersTest, RewritesPlaceholdersOutsideQuotesCastsAndComments) {
  struct Case {
    const char* sql;
    const char* rewritten;
  };
  const Case cases[] = {
      {"SELECT :a, :b, :a", "SELECT $1, $2, $1"},
      {"SELECT ':a', \"x:a\", :b::bigint, :a", "SELECT ':a', \"x:a\", $1::bigint, $2"},
      {"SELECT 'it''s :b' || :a || :b", "SELECT 'it''s :b' || $1 || $2"},
      {"SELECT :b -- not :a\n, :a", "SELECT $1 -- not :a\n, $2"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PostgresParameters().Set("a", 1).Set("b", 2).Bind(c.sql).sql, c.rewritten) << c.sql;
  }
  // Mistakes in naming are refused before anything reaches a server: a placeholder without a
  // value, a value without a placeholder, and a name set twice.
  EXPECT_THROW(PostgresParameters().Set("a", 1).Bind("SELECT :b"), std::invalid_argument);
  EXPECT_THROW(PostgresParameters().Set("a", 1).Set("b", 2).Bind("SELECT :a"), std::invalid_argument);
  EXPECT_THROW(PostgresParameters().Set("a", 1).Set("a", 2), std::invalid_argument);
}

TEST(PostgresConnectionTest, ValuesRoundTripByNameWithoutBecomingSql) {
  PostgresConnection c(PostgresServer::Shared().NewDatabase());
  // The length is given because the first byte is zero and would otherwise end the string. The six
  // bytes also include a non-UTF-8 byte, a quote and a backslash, which would break if pasted into
  // SQL text.
  const std::string bytes("\0\x01\xff'\\x", 6);
  const std::string hostile = "'); DROP TABLE t; --";
  c.ExecuteScript("CREATE TABLE t(id bigint PRIMARY KEY, name text, data bytea, flag boolean)");
  // An id of 2^40 does not fit in 32 bits, so a narrowing on the way in or out would show.
  auto inserted = c.Execute("INSERT INTO t(id, name, data, flag) VALUES(:id, :name, :data, :flag) RETURNING id",
                            PostgresParameters().Set("id", std::int64_t{1} << 40).Set("name", hostile).SetBytes("data", bytes).Set("flag", true));
  EXPECT_EQ(inserted.Affected(), 1);
  // An empty optional is bound as NULL, and the data column is left out, so the second row has a
  // NULL of each origin.
  c.Execute("INSERT INTO t(id, name) VALUES(2, :name)", PostgresParameters().Set("name", std::optional<std::string>()));

  // Descending order puts the large id in row 0 and id 2 in row 1.
  auto rows = c.Execute("SELECT id, name, data, flag FROM t ORDER BY id DESC");
  ASSERT_EQ(rows.Rows(), 2);
  EXPECT_EQ(rows.Row(0).Int("id"), std::int64_t{1} << 40);
  EXPECT_EQ(rows.Row(0).Text("name"), hostile);
  EXPECT_EQ(rows.Row(0).Bytes("data"), bytes);
  EXPECT_TRUE(rows.Row(0).Bool("flag"));
  EXPECT_EQ(rows.Row(1).OptionalText("name"), std::nullopt);
  EXPECT_TRUE(rows.Row(1).IsNull("data"));
  // A misspelt column and a row past the end raise different exceptions instead of returning a
  // default.
  EXPECT_THROW(rows.Row(0).Int("missing"), std::invalid_argument);
  EXPECT_THROW(rows.Row(2), std::out_of_range);
}

TEST(PostgresConnectionTest, UnreachableServerIsNamedWithoutItsPassword) {
  try {
    // The host parameter names a socket folder that does not exist, so the connection fails
    // locally without needing a server or a network.
    PostgresConnection c("postgresql://golf:hunter2@/golf?host=/nonexistent-golf-socket-dir&connect_timeout=2");
    FAIL() << "connected to nothing";
  } catch (const PostgresError& e) {
    const std::string message = e.what();
    // User and database stay readable in the message, which is what makes it useful; only the
    // password is replaced.
    EXPECT_NE(message.find("cannot connect to the PostgreSQL database postgresql://golf:***@/golf"), std::string::npos)
        << message;
    EXPECT_NE(message.find("nonexistent-golf-socket-dir"), std::string::npos) << message;
    EXPECT_EQ(message.find("hunter2"), std::string::npos) << message;
  }
  // A password may also be given as a query parameter, and it is masked there while its neighbours
  // stay as they were.
  EXPECT_EQ(RedactedPostgresUrl("postgresql://h/db?user=u&password=secret&sslmode=require"),
            "postgresql://h/db?user=u&password=***&sslmode=require");
}

// Every test starts with one row whose n is 0. Work that commits changes n, and work that is
// rolled back leaves it alone.
class PostgresTransactionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    url_ = PostgresServer::Shared().NewDatabase();
    PostgresConnection(url_).ExecuteScript("CREATE TABLE counter(id int PRIMARY KEY, n bigint NOT NULL); INSERT INTO counter VALUES(1, 0)");
  }
  // Reads over a connection of its own, so it sees only what was committed.
  std::int64_t Count() { return PostgresConnection(url_).Execute("SELECT n FROM counter").Row(0).Int("n"); }

  // Counts one up; the server gives the transaction up with the condition on the attempts given.
  static void CountUp(PostgresPool& pool, const std::string& condition, int failingAttempts, int& attempts) {
    pool.Transaction([&](PostgresConnection& c) {
      // The attempts are counted in the test's memory, where a rollback cannot undo them, so they
      // tell how often the work ran.
      ++attempts;
      // The update comes before the raised error, so each failing attempt has a change to roll
      // back.
      c.Execute("UPDATE counter SET n = n + 1");
      if (attempts <= failingAttempts) c.ExecuteScript("DO $$ BEGIN RAISE EXCEPTION USING ERRCODE = '" + condition + "'; END $$");
    });
  }

  std::string url_;
};

TEST_F(PostgresTransactionTest, DeadlockOrSerializationFailureRunsTheWorkAgain) {
  PostgresPool pool(url_, 2);
  for (const char* condition : {"deadlock_detected", "serialization_failure"}) {
    int attempts = 0;
    CountUp(pool, condition, 1, attempts);
    // The first attempt fails and the second commits, so each condition costs two runs but adds
    // only one to n.
    EXPECT_EQ(attempts, 2) << condition;
  }
  EXPECT_EQ(Count(), 2);  // the given-up attempts changed nothing
}

TEST_F(PostgresTransactionTest, RetriesAreBoundedAndTheFailureReported) {
  PostgresPool pool(url_, 2);
  int attempts = 0;
  try {
    // More failures are asked for than the pool will try, so the last one has to reach the caller.
    CountUp(pool, "deadlock_detected", 1000, attempts);
    FAIL() << "never refused";
  } catch (const PostgresError& e) {
    // The reported error is still the retryable one from the server, not a generic message about
    // giving up.
    EXPECT_TRUE(e.IsRetryable()) << e.what();
  }
  EXPECT_EQ(attempts, PostgresPool::kTransactionAttempts);
  EXPECT_EQ(Count(), 0);
}

// The pool has a single connection, so a failure that left it inside an open transaction, or did
// not hand it back, would upset the next call.
TEST_F(PostgresTransactionTest, OtherFailuresRollBackAtOnce) {
  PostgresPool pool(url_, 1);
  int attempts = 0;
  auto failing = [&](auto fail) {
    pool.Transaction([&](PostgresConnection& c) {
      ++attempts;
      c.Execute("UPDATE counter SET n = 100");
      fail(c);
    });
  };
  EXPECT_THROW(failing([](PostgresConnection&) { throw std::runtime_error("refused"); }), std::runtime_error);
  // Row 1 already exists, so the primary key refuses the insert: a database error that running the
  // work again would not cure.
  EXPECT_THROW(failing([](PostgresConnection& c) { c.Execute("INSERT INTO counter VALUES(1, 1)"); }), PostgresError);
  // Two calls with one run each; a retry of either would make this three or more.
  EXPECT_EQ(attempts, 2);
  EXPECT_EQ(Count(), 0);
  // The one connection is usable again afterwards.
  EXPECT_EQ(pool.Read([](PostgresConnection& c) { return c.Execute("SELECT n FROM counter").Row(0).Int("n"); }), 0);
}

}  // namespace
}  // namespace golf::service
