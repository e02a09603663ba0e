#include <functional>

#include "service/storage/postgres_pool.h"
#include "service/storage/postgres_profile_rows.h"
#include "service/storage/postgres_stores.h"

namespace golf::service {
namespace {

// The answer of a conditional update: granted with the row it returned, else the reason read
// from the profile as it stands. Of two claims at once, the second waits for the first's row and
// then finds the condition false.
ClaimAnswer Claim(PostgresPool& pool, const std::string& sql, const PostgresParameters& parameters,
                  const std::string& profileId, const std::function<ClaimOutcome(const ProfileRecord&)>& refusal) {
  return pool.Transaction([&](PostgresConnection& tx) {
    ClaimAnswer answer;
    auto updated = tx.Execute(sql, parameters);
    if (!updated.Empty()) {
      answer.outcome = ClaimOutcome::Granted;
      answer.profile = ProfileFromRow(updated.Row(0));
      return answer;
    }
    auto profile = FindProfileById(tx, profileId);
    if (!profile) return answer;
    answer.profile = *profile;
    answer.outcome = refusal(*profile);
    return answer;
  });
}

}  // namespace

ClaimAnswer PostgresRewardClaimStore::ClaimFreeCoins(const std::string& profileId, const FreeCoinsClaim& claim) {
  return Claim(pool_,
               "UPDATE profiles SET coins = LEAST(coins + :coins, :max), gems = LEAST(gems + :gems, :max), "
               "free_coins_next = :next WHERE id = :id AND free_coins_next <= :now RETURNING *",
               PostgresParameters()
                   .Set("coins", claim.coins)
                   .Set("gems", claim.gems)
                   .Set("max", kProfileTotalMax)
                   .Set("next", claim.nextDue)
                   .Set("id", profileId)
                   .Set("now", claim.now),
               profileId, [](const ProfileRecord&) { return ClaimOutcome::NotDue; });
}

ClaimAnswer PostgresRewardClaimStore::ClaimAd(const std::string& profileId, const AdClaim& claim) {
  if (claim.position < 1 || claim.position > 4) throw StorageError("an ad ladder has positions 1 to 4");
  // The column names come from the position alone, never from a request's text.
  const std::string column = "ad" + std::to_string(claim.position);
  const std::string before = claim.position > 1 ? " AND ad" + std::to_string(claim.position - 1) + " = :period" : "";
  const auto index = static_cast<std::size_t>(claim.position - 1);
  return Claim(pool_,
               "UPDATE profiles SET " + column +
                   " = :period, coins = LEAST(coins + :coins, :max), gems = LEAST(gems + :gems, :max) "
                   "WHERE id = :id AND " + column + " <> :period" + before + " RETURNING *",
               PostgresParameters()
                   .Set("period", claim.period)
                   .Set("coins", claim.coins)
                   .Set("gems", claim.gems)
                   .Set("max", kProfileTotalMax)
                   .Set("id", profileId),
               profileId, [&](const ProfileRecord& p) {
                 return p.ads[index] == claim.period ? ClaimOutcome::AlreadyClaimed : ClaimOutcome::OutOfOrder;
               });
}

}  // namespace golf::service
