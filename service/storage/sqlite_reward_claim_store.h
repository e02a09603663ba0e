#pragma once
// Reward claims, each one conditional update in the SQLite file; each change is one
// SqliteDatabase::Transaction, so its condition holds when it is written.
#include "service/storage/reward_claim_store.h"

namespace golf::service {

class SqliteDatabase;

class SqliteRewardClaimStore : public RewardClaimStore {
 public:
  explicit SqliteRewardClaimStore(SqliteDatabase& db) : db_(db) {}
  ClaimAnswer ClaimFreeCoins(const std::string& profileId, const FreeCoinsClaim& claim) override;
  ClaimAnswer ClaimAd(const std::string& profileId, const AdClaim& claim) override;

 private:
  SqliteDatabase& db_;
};

}  // namespace golf::service
