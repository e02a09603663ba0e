/*
 * Puts the five PostgreSQL stores behind the one Storage interface, all working through a single
 * connection pool. OpenPostgresStorage builds the object; schema steps run only when Migrate is
 * called, so on an empty database that call has to come before the stores are used.
 */
#include "service/storage/postgres_storage.h"

#include "service/storage/postgres_pool.h"
#include "service/storage/postgres_schema.h"
#include "service/storage/postgres_stores.h"

namespace golf::service {
namespace {

// Connections per process; four processes stay well inside the server's default of 100.
constexpr std::size_t kConnectionsPerProcess = 16;

class PostgresStorage : public Storage {
 public:
  explicit PostgresStorage(const std::string& url) : pool_(url, kConnectionsPerProcess) {}

  int Migrate() override {
    // The schema code needs one connection, which the pool lends for the length of the call. Only
    // the version reached is passed on; the starting version is dropped.
    return pool_.Read([](PostgresConnection& c) { return PostgresSchema::Migrate(c).to; });
  }
  int SchemaVersion() override {
    return pool_.Read([](PostgresConnection& c) { return PostgresSchema::Stored(c); });
  }

  IdentityStore& Identities() override { return identities_; }
  ModeratorStore& Moderators() override { return moderators_; }
  ProfileStore& Profiles() override { return profiles_; }
  MatchStore& Matches() override { return matches_; }
  RewardClaimStore& RewardClaims() override { return rewardClaims_; }

 private:
  // Must stay the first member: the stores below take a reference to it as they are built, and
  // reverse destruction order keeps it alive until they are gone.
  PostgresPool pool_;
  PostgresIdentityStore identities_{pool_};
  PostgresModeratorStore moderators_{pool_};
  PostgresProfileStore profiles_{pool_};
  PostgresMatchStore matches_{pool_};
  PostgresRewardClaimStore rewardClaims_{pool_};
};

}  // namespace

std::unique_ptr<Storage> OpenPostgresStorage(const std::string& url) { return std::make_unique<PostgresStorage>(url); }

}  // namespace golf::service
