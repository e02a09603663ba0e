#pragma once
// Open matches: a start pays its entry fee and opens the player's one match, a finish closes it
// with its result and pays its reward, each in one transaction, so a match is rewarded once
// however many finishes arrive at once, on however many processes.
#include <cstdint>
#include <optional>
#include <string>

#include "service/storage/profile_record.h"

namespace golf::service {

struct MatchStart {
  std::string mode;    // "classic" or "race"
  std::string course;  // a course setting's name
  std::int64_t fee = 0;
  std::int64_t started = 0;
};

struct MatchResult {
  std::string mode, course;
  std::int64_t place = 0, timeMs = 0;
  std::int64_t rewardCoins = 0, rewardCups = 0;
  std::optional<std::string> replay;
  std::int64_t finished = 0;
};

enum class FinishOutcome { Rewarded, NoProfile, NoOpenMatch };

struct FinishAnswer {
  FinishOutcome outcome = FinishOutcome::NoProfile;
  ProfileRecord profile;  // after the reward, when rewarded
};

class MatchStore {
 public:
  virtual ~MatchStore() = default;

  // In one transaction: payFee(profile) (which refuses by throwing), the profile's open match
  // closed as abandoned, the new one opened. Nothing when the profile does not exist.
  virtual std::optional<ProfileRecord> Start(const std::string& profileId, const MatchStart& match,
                                             const ProfileChange& payFee) = 0;
  // In one transaction: the profile's open match of the result's mode and course closed with the
  // result, then reward(profile). NoOpenMatch when there is none (already finished, never
  // started, or abandoned by a later start).
  virtual FinishAnswer Finish(const std::string& profileId, const MatchResult& result, const ProfileChange& reward) = 0;
};

}  // namespace golf::service
