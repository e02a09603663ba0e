#pragma once
// The one in-memory copy of the signed-in player's record. The game service owns it: answers
// are merged into it member by member, and every change is announced through ProfileChanged.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "common/json_property.h"

namespace golf {

struct Club {
  std::string ClubId;
  int32_t Level = 0;
  template <class F>
  void JsonFields(F&& field) {
    field("ClubId", ClubId);
    field("Level", Level);
  }
};

class Profile {
 public:
  static constexpr const char* PLAYER_PREFS_ID_KEY = "player_id";
  static Profile& Instance();

  // Read: falls back to the stored identifier while none is held. Write: a new value is held,
  // stored and saved at once; the same value again does nothing.
  const std::string& ID();
  void SetID(const std::string& value);

  std::string Name;
  int32_t Coins = 0;
  int32_t Gems = 0;
  int32_t Cups = 0;
  int32_t TotalGames = 0;
  int32_t WonGames = 0;
  std::string Attribution;
  std::vector<Club> Clubs;
  std::map<std::string, std::string> SelectedClubs;
  std::string CurrentBall;
  std::string CurrentTrail;
  std::string CurrentHoleParticle;
  int32_t Timestamp = 0;
  int32_t FreeCoinsNext = 0;
  int32_t AdFirst = 0;
  int32_t AdSecond = 0;
  int32_t AdThird = 0;
  int32_t AdFourth = 0;
  engine::Event<> ProfileChanged;

  template <class F>
  void JsonFields(F&& field) {
    field("ID", JsonProperty<std::string>{[this] { return ID(); }, [this](const std::string& v) { SetID(v); }});
    field("Name", Name);
    field("Coins", Coins);
    field("Gems", Gems);
    field("Cups", Cups);
    field("TotalGames", TotalGames);
    field("WonGames", WonGames);
    field("Attribution", Attribution);
    field("Clubs", Clubs);
    field("SelectedClubs", SelectedClubs);
    field("CurrentBall", CurrentBall);
    field("CurrentTrail", CurrentTrail);
    field("CurrentHoleParticle", CurrentHoleParticle);
    field("Timestamp", Timestamp);
    field("FreeCoinsNext", FreeCoinsNext);
    field("AdFirst", AdFirst);
    field("AdSecond", AdSecond);
    field("AdThird", AdThird);
    field("AdFourth", AdFourth);
  }

 private:
  Profile() = default;
  std::string id;
};

}  // namespace golf
