#pragma once
// Display descriptions (CommonUtils::GetCustomDescription) and keys → localization terms.
// A description without an entry (such as "Coming soon") has no term.
#include <map>
#include <string>

namespace golf {

struct LocalizationData {
  using Terms = std::map<std::string, std::string, std::less<>>;
  static inline const Terms SettingTerms = {
      {"Green Park", "General/Green Park"}, {"Death Valley", "General/Death Valley"}, {"Winterland", "General/Winterland"}};
  static inline const Terms BallSectionTerms = {
      {"Balls", "MainMenu/Balls"}, {"Trails", "MainMenu/Trails"}, {"Hole Effects", "MainMenu/HoleEffects"}};
  static inline const Terms WinLoseTerms = {
      {"Awesome", "Game/Awesome"}, {"Fantastic", "Game/Fantastic"}, {"Nice", "Game/Nice"}};
  static inline const Terms ClubTerms = {{"Rain", "Clubs/Rain"}};
  static inline const Terms BallTerms = {{"Speed", "Balls/Speed"}};

  // The term of a key; empty when the table has none.
  static std::string TermOf(const Terms& table, const std::string& key) {
    auto it = table.find(key);
    return it == table.end() ? std::string() : it->second;
  }
};

}  // namespace golf
