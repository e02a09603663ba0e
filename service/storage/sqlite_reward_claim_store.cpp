/*
 * Pays out rewards with one UPDATE whose WHERE clause holds the whole condition, so the check and
 * the payment cannot come apart. When it returns no row, Answer reads the profile in the same
 * transaction and a function from the claim names the reason.
 */
#include <functional>

#include "service/storage/sqlite_database.h"
#include "service/storage/sqlite_profile_rows.h"
#include "service/storage/sqlite_stores.h"

namespace golf::service {
namespace {

// The answer of a conditional update: granted with the row it returned, else the reason read
// from the profile as it stands, in the same transaction.
ClaimAnswer Answer(SqliteDatabase& tx, SqliteStatement& update, const std::string& profileId,
                   const std::function<ClaimOutcome(const ProfileRecord&)>& refusal) {
  ClaimAnswer answer;
  if (update.Step()) {
    answer.outcome = ClaimOutcome::Granted;
    answer.profile = ProfileFromRow(update);
    update.Run();
    return answer;
  }
  auto profile = LoadProfileById(tx, profileId);
  // With no such profile the answer goes back as it was constructed, and refusal is not called.
  if (!profile) return answer;
  answer.profile = *profile;
  answer.outcome = refusal(*profile);
  return answer;
}

}  // namespace

ClaimAnswer SqliteRewardClaimStore::ClaimFreeCoins(const std::string& profileId, const FreeCoinsClaim& claim) {
  return db_.Transaction([&](SqliteDatabase& tx) {
    // A claim made exactly when it is due is granted, since the test is <=. The same statement
    // moves free_coins_next on, so a repeat before nextDue matches no row. MIN caps each total:
    // with a cap of 1000, 990 coins plus 50 give 1000.
    auto update = tx.Prepare(
        "UPDATE profiles SET coins = MIN(coins + :coins, :max), gems = MIN(gems + :gems, :max), "
        "free_coins_next = :next WHERE id = :id AND free_coins_next <= :now RETURNING *");
    update.Bind(":coins", claim.coins)
        .Bind(":gems", claim.gems)
        .Bind(":max", kProfileTotalMax)
        .Bind(":next", claim.nextDue)
        .Bind(":id", profileId)
        .Bind(":now", claim.now);
    // An existing profile can fail the condition only through its due time.
    return Answer(tx, update, profileId, [](const ProfileRecord&) { return ClaimOutcome::NotDue; });
  });
}

ClaimAnswer SqliteRewardClaimStore::ClaimAd(const std::string& profileId, const AdClaim& claim) {
  if (claim.position < 1 || claim.position > 4) throw StorageError("an ad ladder has positions 1 to 4");
  // The column names come from the position alone, never from a request's text.
  const std::string column = "ad" + std::to_string(claim.position);
  // Position 3 sets ad3 and requires ad2 = :period, so its predecessor must be claimed in the same
  // period. Position 1 has no predecessor.
  const std::string before = claim.position > 1 ? " AND ad" + std::to_string(claim.position - 1) + " = :period" : "";
  return db_.Transaction([&](SqliteDatabase& tx) {
    auto update = tx.Prepare("UPDATE profiles SET " + column +
                             " = :period, coins = MIN(coins + :coins, :max), gems = MIN(gems + :gems, :max) "
                             "WHERE id = :id AND " + column + " != :period" + before + " RETURNING *");
    update.Bind(":period", claim.period)
        .Bind(":coins", claim.coins)
        .Bind(":gems", claim.gems)
        .Bind(":max", kProfileTotalMax)
        .Bind(":id", profileId);
    const auto index = static_cast<std::size_t>(claim.position - 1);
    return Answer(tx, update, profileId, [&](const ProfileRecord& p) {
      // If the column does not hold this period yet, the predecessor's condition is the only one
      // left that can have failed.
      return p.ads[index] == claim.period ? ClaimOutcome::AlreadyClaimed : ClaimOutcome::OutOfOrder;
    });
  });
}

}  // namespace golf::service
