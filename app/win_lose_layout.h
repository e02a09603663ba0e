#pragma once
// Builds the results screen of a course scene: the matchmaking parts, the congratulation word,
// the prize with its shine and coin flight, and the scene's own top bar.
namespace engine {
class Transform;
}

namespace golf {

class GameController;
class WinLoseView;
struct LevelList;

WinLoseView* BuildWinLoseView(engine::Transform* parent, GameController* gameController, const LevelList* levelList);

}  // namespace golf
