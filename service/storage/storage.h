#pragma once
// The service's storage, one store per concern, on one database that several service processes
// may share. Chosen by a database URL:
//   sqlite:PATH            a SQLite file (WAL); the default is sqlite:<data folder>/service.db
//   postgresql://...       a PostgreSQL database (also postgres://...)
//
//   auto storage = golf::service::OpenStorage("sqlite:/tmp/service.db");
//   storage->Migrate();   // creates or upgrades the schema
//   storage->Profiles().FindByIdentity(id);
#include <filesystem>
#include <memory>
#include <string>

#include "service/storage/identity_store.h"
#include "service/storage/match_store.h"
#include "service/storage/moderator_store.h"
#include "service/storage/profile_store.h"
#include "service/storage/reward_claim_store.h"
#include "service/storage/storage_error.h"

namespace golf::service {

class Storage {
 public:
  virtual ~Storage() = default;

  // Creates the schema, or upgrades an older one step by step to the newest this build knows;
  // returns that version. Throws StorageError for a schema newer than this build knows. Safe to
  // run from several processes at once.
  virtual int Migrate() = 0;
  // The schema version the database holds now (0 for an empty database).
  virtual int SchemaVersion() = 0;

  virtual IdentityStore& Identities() = 0;
  virtual ModeratorStore& Moderators() = 0;
  virtual ProfileStore& Profiles() = 0;
  virtual MatchStore& Matches() = 0;
  virtual RewardClaimStore& RewardClaims() = 0;
};

// The default URL for a data folder.
std::string DefaultDatabaseUrl(const std::filesystem::path& dataDir);

// Connects to the database of the URL without touching its schema. Throws StorageError with a
// readable message for an unknown scheme, an unreachable database or an unusable file.
std::unique_ptr<Storage> OpenStorage(const std::string& url);

}  // namespace golf::service
