#pragma once
// Builds the matchmaking screens of both modes, and the parts the results screen shares with
// them: the header, the description strip, the six rows and the back button.
#include <memory>

#include "common/game_mode.h"

namespace engine {
class GameObject;
class Transform;
struct Sprite;
}  // namespace engine

namespace golf {

class GameController;
class MatchmakingView;
struct LevelList;
struct PlayerAvatarList;

struct MatchmakingContent {
  GameController* gameController = nullptr;
  const LevelList* levelList = nullptr;
  const PlayerAvatarList* playerAvatarList = nullptr;
};

// The shared parts, filled into an existing view on `root` (a UI object carrying the view).
void BuildMatchmakingParts(MatchmakingView& view, engine::GameObject& root, const MatchmakingContent& content);
// A hidden matchmaking screen of the mode under the parent, with its view named after it.
MatchmakingView* BuildMatchmakingView(engine::Transform* parent, GameMode mode, const MatchmakingContent& content);

}  // namespace golf
