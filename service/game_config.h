#pragma once
// The game configuration document the "config" query serves (<data folder>/game-config.json) and
// the economy rules the service reads from it:
//   "Courses"      per course: "EntryFee" taken by a match start, "Prize" in coins;
//   "AwardByPlace" per finishing place: "PrizeShare" in percent of the course's prize, "Cups";
//   "Ads"          per placement: "Coins" and "Gems"; "AdFreeCoins" is the free-coins reward;
//   "Timers"       "AdFreeCoins" (seconds between free coins), "AdsLadder" (ladder period, seconds);
//   "Srv"          the service's own part, ignored by the game: "NewProfile" (starting Coins,
//                  Gems, Clubs, SelectedClubs, CurrentBall) and "Ladder" (placements of ad 1 to 4).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace golf::service {

struct CourseRule {
  std::string course;
  std::int32_t entryFee = 0;
  std::int32_t prize = 0;
};

struct PlaceAward {
  std::int32_t place = 0;
  std::int32_t prizeShare = 0;
  std::int32_t cups = 0;
};

struct AdReward {
  std::string id;
  std::int32_t coins = 0;
  std::int32_t gems = 0;
};

struct OwnedClub {
  std::string clubId;
  std::int32_t level = 1;
};

struct NewProfileValues {
  std::int32_t coins = 0;
  std::int32_t gems = 0;
  std::vector<OwnedClub> clubs;
  std::vector<std::pair<std::string, std::string>> selectedClubs;  // setting → club
  std::string currentBall;
};

class GameConfig {
 public:
  // Throws std::runtime_error describing the first problem.
  static GameConfig Parse(const std::string& text);

  const std::string& Text() const { return text_; }
  // The first entry, as the game uses; null when absent.
  const CourseRule* Course(const std::string& name) const;
  const PlaceAward* Award(std::int32_t place) const;
  const AdReward* Ad(const std::string& id) const;
  // 1 to 4 for a ladder placement, 0 otherwise.
  int LadderPosition(const std::string& id) const;
  std::int64_t FreeCoinsPeriod() const { return freeCoinsPeriod_; }
  std::int64_t AdsLadderPeriod() const { return adsLadderPeriod_; }
  const NewProfileValues& NewProfile() const { return newProfile_; }

  static constexpr const char* FreeCoinsAd = "AdFreeCoins";

 private:
  std::string text_;
  std::vector<CourseRule> courses_;
  std::vector<PlaceAward> awards_;
  std::vector<AdReward> ads_;
  std::vector<std::string> ladder_;
  std::int64_t freeCoinsPeriod_ = 0;
  std::int64_t adsLadderPeriod_ = 0;
  NewProfileValues newProfile_;
};

}  // namespace golf::service
