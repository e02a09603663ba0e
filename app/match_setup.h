#pragma once
// The match controller as the game sets it up, once, on the object that survives every scene
// change: the loading screen is its fade, the game service gets its start and finish, analytics
// hear about the match, the player's ball wears the profile's skin from the catalogue and the
// opponents take the catalogue's avatars. The holes and the opponents' recorded runs are only
// needed once a course starts, so they are loaded on the way there, not at start-up.
#include <memory>

namespace engine {
class GameObject;
}

namespace golf {

class GameController;
class IMatchService;
class IScreenFader;
struct GameCatalogue;

class MatchSetup {
 public:
  // `holder` is inactive while components are added, so the controller wakes complete.
  static GameController* AddTo(engine::GameObject& holder, IScreenFader& fader, IMatchService& service,
                               const std::shared_ptr<GameCatalogue>& catalogue);
  // The hole templates of every setting and the replays, loaded once per controller. The holes
  // are dressed even where nothing is drawn: the dressing brings the camera rig the shots are
  // aimed with.
  static void LoadCourseContent(GameController& controller);
  static bool CourseContentLoaded(const GameController& controller);
};

}  // namespace golf
