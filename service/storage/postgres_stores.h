#pragma once
// The PostgreSQL stores, one per concern, on one pool of connections that several service
// processes' pools may share a database with. Each change is one transaction: a conditional
// statement (UPDATE ... WHERE condition RETURNING, INSERT ... ON CONFLICT, DELETE ... RETURNING)
// or, for a change of a whole profile, the profile row locked first (SELECT ... FOR UPDATE), so
// a condition checked inside holds when the change is written, whichever process writes.
#include "service/storage/identity_store.h"
#include "service/storage/match_store.h"
#include "service/storage/moderator_store.h"
#include "service/storage/profile_store.h"
#include "service/storage/reward_claim_store.h"

namespace golf::service {

class PostgresPool;

class PostgresIdentityStore : public IdentityStore {
 public:
  explicit PostgresIdentityStore(PostgresPool& pool) : pool_(pool) {}
  void AddGuest(const std::string& identityId, std::int64_t now) override;
  std::string IdentityForLogin(const std::string& login, const std::string& newIdentityId, std::int64_t now) override;
  std::optional<IdentityRecord> Find(const std::string& identityId) override;
  bool Delete(const std::string& identityId) override;
  void AddGrant(const GrantRecord& grant, std::int64_t pruneBefore) override;
  std::optional<GrantRecord> FindGrant(const std::string& accessKeyId) override;

 private:
  PostgresPool& pool_;
};

class PostgresModeratorStore : public ModeratorStore {
 public:
  explicit PostgresModeratorStore(PostgresPool& pool) : pool_(pool) {}
  bool Add(const ModeratorRecord& moderator, std::int64_t now) override;
  std::optional<ModeratorRecord> Find(const std::string& login) override;
  bool AddChallenge(const SignInChallenge& challenge, std::int64_t expiredBefore, std::size_t maxPending) override;
  std::optional<SignInChallenge> TakeChallenge(const std::string& secretBlockHash, std::int64_t expiredBefore) override;

 private:
  PostgresPool& pool_;
};

class PostgresProfileStore : public ProfileStore {
 public:
  explicit PostgresProfileStore(PostgresPool& pool) : pool_(pool) {}
  ProfileRecord SignIn(const ProfileRecord& fresh, const DeviceFacts& facts, std::int64_t now) override;
  std::optional<ProfileRecord> FindByIdentity(const std::string& identityId) override;
  std::optional<ProfileRecord> Update(const std::string& profileId, const ProfileChange& change) override;
  bool Delete(const std::string& profileId) override;

 private:
  PostgresPool& pool_;
};

class PostgresMatchStore : public MatchStore {
 public:
  explicit PostgresMatchStore(PostgresPool& pool) : pool_(pool) {}
  std::optional<ProfileRecord> Start(const std::string& profileId, const MatchStart& match,
                                     const ProfileChange& payFee) override;
  FinishAnswer Finish(const std::string& profileId, const MatchResult& result, const ProfileChange& reward) override;

 private:
  PostgresPool& pool_;
};

class PostgresRewardClaimStore : public RewardClaimStore {
 public:
  explicit PostgresRewardClaimStore(PostgresPool& pool) : pool_(pool) {}
  ClaimAnswer ClaimFreeCoins(const std::string& profileId, const FreeCoinsClaim& claim) override;
  ClaimAnswer ClaimAd(const std::string& profileId, const AdClaim& claim) override;

 private:
  PostgresPool& pool_;
};

}  // namespace golf::service
