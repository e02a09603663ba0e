#pragma once
// Targets of the game API answers. The documents alias their root fields so that the answer's
// members line up with these fields.
#include <cstdint>
#include <string>

#include "model/profile.h"

namespace golf {

struct Reward {
  int32_t Coins = 0;
  int32_t Cups = 0;
  int32_t Gems = 0;
  template <class F>
  void JsonFields(F&& field) {
    field("Coins", Coins);
    field("Cups", Cups);
    field("Gems", Gems);
  }
};

struct ProfileRequest {
  golf::Profile* Profile = &golf::Profile::Instance();
  template <class F>
  void JsonFields(F&& field) {
    field("Profile", Profile);
  }
};

struct ProfileAndRewards {
  golf::Profile* Profile = &golf::Profile::Instance();
  golf::Reward Reward;
  template <class F>
  void JsonFields(F&& field) {
    field("Profile", Profile);
    field("Reward", Reward);
  }
};

struct ProfileAndRewardsWrapper {
  ProfileAndRewards profileAndRewards;
  template <class F>
  void JsonFields(F&& field) {
    field("profileAndRewards", profileAndRewards);
  }
};

struct StringWrapper {
  std::string str;
  template <class F>
  void JsonFields(F&& field) {
    field("str", str);
  }
};

struct IntWrapper {
  int32_t val = 0;
  template <class F>
  void JsonFields(F&& field) {
    field("val", val);
  }
};

}  // namespace golf
