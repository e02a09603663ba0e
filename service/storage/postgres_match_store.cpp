/*
 * Opens and closes matches together with the profile changes they cause, each pair in one
 * transaction. A match is open while its finished column is NULL; Start and Finish both rely on
 * that to find the player's current match.
 */
#include "service/storage/postgres_pool.h"
#include "service/storage/postgres_profile_rows.h"
#include "service/storage/postgres_stores.h"

namespace golf::service {

std::optional<ProfileRecord> PostgresMatchStore::Start(const std::string& profileId, const MatchStart& match,
                                                       const ProfileChange& payFee) {
  return pool_.Transaction([&](PostgresConnection& tx) {
    // The fee comes first: a refusal thrown by payFee, or a missing profile, ends the call before
    // any match row is touched.
    auto profile = ChangeProfile(tx, profileId, payFee);
    if (!profile) return profile;
    // One open match per player: starting again abandons the previous one.
    tx.Execute("UPDATE matches SET finished = :now WHERE profile_id = :profile AND finished IS NULL",
               PostgresParameters().Set("now", match.started).Set("profile", profileId));
    // The finished column is left out, which leaves the new match open.
    tx.Execute(
        "INSERT INTO matches(profile_id, mode, course, fee, started) VALUES(:profile, :mode, :course, :fee, :started)",
        PostgresParameters()
            .Set("profile", profileId)
            .Set("mode", match.mode)
            .Set("course", match.course)
            .Set("fee", match.fee)
            .Set("started", match.started));
    return profile;
  });
}

FinishAnswer PostgresMatchStore::Finish(const std::string& profileId, const MatchResult& r, const ProfileChange& reward) {
  return pool_.Transaction([&](PostgresConnection& tx) {
    // Starts as NoProfile, the answer when the lookup below finds nothing.
    FinishAnswer answer;
    auto profile = LockProfile(tx, profileId);
    if (!profile) return answer;
    // The finished IS NULL condition makes the reward single: the first finish sets the column,
    // and a repeated one matches no row and gets a count of 0. A "race" result leaves an open
    // "classic" match as it is.
    const auto closed = tx.Execute(
                              "UPDATE matches SET finished = :finished, place = :place, time_ms = :time_ms, "
                              "reward_coins = :coins, reward_cups = :cups, replay = :replay "
                              "WHERE profile_id = :profile AND finished IS NULL AND mode = :mode AND course = :course",
                              PostgresParameters()
                                  .Set("finished", r.finished)
                                  .Set("place", r.place)
                                  .Set("time_ms", r.timeMs)
                                  .Set("coins", r.rewardCoins)
                                  .Set("cups", r.rewardCups)
                                  .Set("replay", r.replay)
                                  .Set("profile", profileId)
                                  .Set("mode", r.mode)
                                  .Set("course", r.course))
                            .Affected();
    // Set before the check, so a NoOpenMatch answer also carries the current, unrewarded profile.
    answer.profile = *profile;
    if (closed == 0) {
      answer.outcome = FinishOutcome::NoOpenMatch;
      return answer;
    }
    // Runs only after a match was closed, and in the same transaction, so closing and reward are
    // committed together or not at all.
    reward(answer.profile);
    SaveProfile(tx, answer.profile);
    answer.outcome = FinishOutcome::Rewarded;
    return answer;
  });
}

}  // namespace golf::service
