// Schema versions on PostgreSQL: migrate creates once, refuses a database newer than this build,
// and processes migrating at once take turns.
#include <gtest/gtest.h>

#include <thread>

#include "service/storage/postgres_connection.h"
#include "service/storage/postgres_schema.h"
#include "tests/support/postgres_server.h"

namespace golf::service {
namespace {

using golf::test::PostgresServer;

// Gives the message of a PostgresError, or an empty string when f succeeds. Other exceptions pass
// through and fail the test.
std::string FailureOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const PostgresError& e) {
    return e.what();
  }
  return {};
}

TEST(PostgresSchemaTest, MigrateCreatesOnceAndRefusesANewerSchema) {
  PostgresConnection c(PostgresServer::Shared().NewDatabase());
  // A database without a schema counts as version 0 and is not an error.
  EXPECT_EQ(PostgresSchema::Stored(c), 0);

  const auto first = PostgresSchema::Migrate(c);
  EXPECT_EQ(first.from, 0);
  EXPECT_EQ(first.to, PostgresSchema::Version());
  // The second run starts from the current version, which shows that the first one recorded its
  // result.
  const auto again = PostgresSchema::Migrate(c);
  EXPECT_EQ(again.from, PostgresSchema::Version());
  EXPECT_EQ(PostgresSchema::Stored(c), PostgresSchema::Version());

  // Raising the stored number by one stands in for a database that a later build has migrated.
  c.Execute("UPDATE schema_version SET version = version + 1");
  const std::string failure = FailureOf([&] { PostgresSchema::Migrate(c); });
  EXPECT_NE(failure.find("newer than the " + std::to_string(PostgresSchema::Version()) + " this golf-service knows"),
            std::string::npos)
      << failure;
  // The refusal must leave the stored version as it found it.
  EXPECT_EQ(PostgresSchema::Stored(c), PostgresSchema::Version() + 1);
}

TEST(PostgresSchemaTest, ProcessesMigratingAtOnceTakeTurns) {
  const std::string url = PostgresServer::Shared().NewDatabase();
  // One slot per thread, allocated before any starts, so each thread writes to its own element
  // without a lock.
  std::vector<PostgresMigration> results(4);
  std::vector<std::thread> threads;
  for (auto& result : results) {
    threads.emplace_back([&url, &result] {
      // Each thread opens its own connection, as separate processes would; the turn-taking has to
      // happen in the database.
      PostgresConnection c(url);
      result = PostgresSchema::Migrate(c);
    });
  }
  for (auto& t : threads) t.join();
  int created = 0;
  for (const auto& r : results) created += r.from == 0 ? 1 : 0;
  // Only the migration that found the empty database starts from 0. If the runs overlapped, a
  // second one could also read 0 before the first had committed.
  EXPECT_EQ(created, 1);
}

}  // namespace
}  // namespace golf::service
