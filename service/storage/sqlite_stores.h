/*
 * Declares the classes that put the abstract store interfaces on SQLite. Each one holds nothing
 * but a reference to a database object owned elsewhere, so that object must outlive it, and what
 * the stores know lives in the file. Callers pass times and limits in as arguments, and rules that
 * edit a profile as ProfileChange functions.
 */
#pragma once
// The SQLite stores, one per concern, on one shared connection. Every change runs in one
// SqliteDatabase::Transaction, which holds the file's write lock from its first statement, so a
// condition checked inside it holds when the change is written, in this process or another.
#include "service/storage/identity_store.h"
#include "service/storage/match_store.h"
#include "service/storage/moderator_store.h"
#include "service/storage/profile_store.h"
#include "service/storage/reward_claim_store.h"

namespace golf::service {

// A forward declaration is enough for a reference member; code that calls the database includes
// its header.
class SqliteDatabase;

class SqliteIdentityStore : public IdentityStore {
 public:
  explicit SqliteIdentityStore(SqliteDatabase& db) : db_(db) {}
  void AddGuest(const std::string& identityId, std::int64_t now) override;
  std::string IdentityForLogin(const std::string& login, const std::string& newIdentityId, std::int64_t now) override;
  std::optional<IdentityRecord> Find(const std::string& identityId) override;
  bool Delete(const std::string& identityId) override;
  void AddGrant(const GrantRecord& grant, std::int64_t pruneBefore) override;
  std::optional<GrantRecord> FindGrant(const std::string& accessKeyId) override;

 private:
  SqliteDatabase& db_;
};

// UserPool puts a challenge in here at the first sign-in request and takes it out at the second,
// which may reach another process.
class SqliteModeratorStore : public ModeratorStore {
 public:
  explicit SqliteModeratorStore(SqliteDatabase& db) : db_(db) {}
  bool Add(const ModeratorRecord& moderator, std::int64_t now) override;
  std::optional<ModeratorRecord> Find(const std::string& login) override;
  // False makes UserPool answer that too many sign-ins are in progress.
  bool AddChallenge(const SignInChallenge& challenge, std::int64_t expiredBefore, std::size_t maxPending) override;
  // The key is the hash of the secret block; UserPool does not hand over the block itself.
  std::optional<SignInChallenge> TakeChallenge(const std::string& secretBlockHash, std::int64_t expiredBefore) override;

 private:
  SqliteDatabase& db_;
};

class SqliteProfileStore : public ProfileStore {
 public:
  explicit SqliteProfileStore(SqliteDatabase& db) : db_(db) {}
  ProfileRecord SignIn(const ProfileRecord& fresh, const DeviceFacts& facts, std::int64_t now) override;
  std::optional<ProfileRecord> FindByIdentity(const std::string& identityId) override;
  std::optional<ProfileRecord> Update(const std::string& profileId, const ProfileChange& change) override;
  bool Delete(const std::string& profileId) override;

 private:
  SqliteDatabase& db_;
};

class SqliteMatchStore : public MatchStore {
 public:
  explicit SqliteMatchStore(SqliteDatabase& db) : db_(db) {}
  // The fee is passed as a change to the profile, so the amount and its rule stay with the caller.
  std::optional<ProfileRecord> Start(const std::string& profileId, const MatchStart& match,
                                     const ProfileChange& payFee) override;
  FinishAnswer Finish(const std::string& profileId, const MatchResult& result, const ProfileChange& reward) override;

 private:
  SqliteDatabase& db_;
};

// Takes plain amounts and times instead of a ProfileChange, because the check and the sum are done
// in SQL.
class SqliteRewardClaimStore : public RewardClaimStore {
 public:
  explicit SqliteRewardClaimStore(SqliteDatabase& db) : db_(db) {}
  ClaimAnswer ClaimFreeCoins(const std::string& profileId, const FreeCoinsClaim& claim) override;
  ClaimAnswer ClaimAd(const std::string& profileId, const AdClaim& claim) override;

 private:
  SqliteDatabase& db_;
};

}  // namespace golf::service
