#pragma once
// Avatars of the players of a match: entry 0 is the local player's, then the opponents'.
#include <memory>
#include <string>

#include "model/catalogue_list.h"

namespace engine {
struct Sprite;
}

namespace golf {

struct PlayerAvatarData {
  std::string Id;
  std::shared_ptr<engine::Sprite> Avatar;
};

struct PlayerAvatarList : CatalogueList<PlayerAvatarData> {};

}  // namespace golf
