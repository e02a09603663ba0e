#pragma once
// Claims of free coins (on a timer) and of the rewarded-video ladder (four videos in order, each
// once per period). Each claim is one conditional update: the reward is added only when the
// condition holds at the moment of writing, so parallel claims grant once.
#include <cstdint>
#include <string>

#include "service/storage/profile_record.h"

namespace golf::service {

struct FreeCoinsClaim {
  std::int64_t now = 0;      // granted when the profile's free coins are due at this time
  std::int64_t nextDue = 0;  // when they are due again after this claim
  std::int64_t coins = 0, gems = 0;
};

struct AdClaim {
  int position = 1;         // 1 to 4 on the ladder
  std::int64_t period = 0;  // the ladder period of the claim
  std::int64_t coins = 0, gems = 0;
};

enum class ClaimOutcome {
  Granted,
  NoProfile,
  NotDue,          // free coins: not before the profile's FreeCoinsNext
  AlreadyClaimed,  // ad: watched in this period
  OutOfOrder,      // ad: the one before it was not watched in this period
};

struct ClaimAnswer {
  ClaimOutcome outcome = ClaimOutcome::NoProfile;
  ProfileRecord profile;  // as stored after the claim (or as found, when refused)
};

class RewardClaimStore {
 public:
  virtual ~RewardClaimStore() = default;

  // Totals are capped at kProfileTotalMax.
  virtual ClaimAnswer ClaimFreeCoins(const std::string& profileId, const FreeCoinsClaim& claim) = 0;
  virtual ClaimAnswer ClaimAd(const std::string& profileId, const AdClaim& claim) = 0;
};

}  // namespace golf::service
