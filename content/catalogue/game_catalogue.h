#pragma once
// The game's catalogue as the designers wrote it (content/catalogue/catalogue.json, packed as
// "catalogue/catalogue.json"): clubs and their panels, balls with their materials, trails, hole
// effects, the ball bag's panels, the players' avatars and the course carousel, each item with
// its generated picture.
#include <stdexcept>
#include <string_view>

#include "model/ball_list.h"
#include "model/club_list.h"
#include "model/level_list.h"
#include "model/player_avatar_list.h"

namespace golf {

class CatalogueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct GameCatalogue {
  static constexpr int Version = 1;
  static constexpr const char* ResourcePath = "catalogue/catalogue.json";

  ClubList clubs;
  ClubGroupList clubGroups;
  BallList balls;
  TrailList trails;
  HoleEffectList holeEffects;
  BallGroupList ballGroups;
  PlayerAvatarList avatars;
  LevelList levels;

  // Throws CatalogueError for text that is not a catalogue of this version.
  static GameCatalogue Parse(std::string_view text);
  // The packed catalogue.
  static GameCatalogue Load();
};

}  // namespace golf
