#pragma once
// The service's tables on PostgreSQL and the steps from each schema version to the next. The
// version is kept in the table schema_version; `golf-service --database URL migrate`, and every
// service process as it starts, brings a database up to this build's version.
#include <cstdint>

namespace golf::service {

class PostgresConnection;

struct PostgresMigration {
  int from = 0;
  int to = 0;
};

class PostgresSchema {
 public:
  // The version this build writes and reads.
  static int Version();
  // Applies the missing steps in one transaction; several processes migrating at once take turns.
  // Throws PostgresError for a database whose version is newer than this build knows.
  static PostgresMigration Migrate(PostgresConnection& connection);
  // The version the database holds (0 for an empty one).
  static int Stored(PostgresConnection& connection);
};

}  // namespace golf::service
