/*
 * Opens and closes matches together with the profile change that belongs to each, a fee at the
 * start and a reward at the finish. Both halves share one transaction, so neither is stored
 * without the other. A match is open while its finished column is NULL.
 */
#include "service/storage/sqlite_database.h"
#include "service/storage/sqlite_profile_rows.h"
#include "service/storage/sqlite_stores.h"

namespace golf::service {

std::optional<ProfileRecord> SqliteMatchStore::Start(const std::string& profileId, const MatchStart& match,
                                                     const ProfileChange& payFee) {
  return db_.Transaction([&](SqliteDatabase& tx) {
    // The fee comes first: an unknown profile returns before any match is touched, and an
    // exception from payFee rolls everything back, leaving the previous match open.
    auto profile = ChangeProfile(tx, profileId, payFee);
    if (!profile) return profile;
    // One open match per player: starting again abandons the previous one.
    tx.Prepare("UPDATE matches SET finished = :now WHERE profile_id = :profile AND finished IS NULL")
        .Bind(":now", match.started)
        .Bind(":profile", profileId)
        .Run();
    // Has to follow the update above, which would otherwise close this new row too.
    tx.Prepare(
          "INSERT INTO matches(profile_id, mode, course, fee, started) VALUES(:profile, :mode, :course, :fee, :started)")
        .Bind(":profile", profileId)
        .Bind(":mode", match.mode)
        .Bind(":course", match.course)
        .Bind(":fee", match.fee)
        .Bind(":started", match.started)
        .Run();
    return profile;
  });
}

FinishAnswer SqliteMatchStore::Finish(const std::string& profileId, const MatchResult& r, const ProfileChange& reward) {
  return db_.Transaction([&](SqliteDatabase& tx) {
    FinishAnswer answer;
    auto profile = LoadProfileById(tx, profileId);
    if (!profile) return answer;
    // Closing is the check against double rewards. The first Finish sets finished; a repeat
    // matches no open row, gets 0 and is refused. A result for another mode or course also gets 0
    // and leaves the match open.
    const auto closed =
        tx.Prepare(
              "UPDATE matches SET finished = :finished, place = :place, time_ms = :time_ms, reward_coins = :coins, "
              "reward_cups = :cups, replay = :replay "
              "WHERE profile_id = :profile AND finished IS NULL AND mode = :mode AND course = :course")
            .Bind(":finished", r.finished)
            .Bind(":place", r.place)
            .Bind(":time_ms", r.timeMs)
            .Bind(":coins", r.rewardCoins)
            .Bind(":cups", r.rewardCups)
            .Bind(":replay", r.replay)
            .Bind(":profile", profileId)
            .Bind(":mode", r.mode)
            .Bind(":course", r.course)
            .Run();
    if (closed == 0) {
      answer.outcome = FinishOutcome::NoOpenMatch;
      answer.profile = *profile;
      return answer;
    }
    // Runs only after a match was closed. If it throws, the closing is rolled back as well and the
    // match can be finished later.
    reward(*profile);
    SaveProfile(tx, *profile);
    answer.outcome = FinishOutcome::Rewarded;
    answer.profile = *profile;
    return answer;
  });
}

}  // namespace golf::service
