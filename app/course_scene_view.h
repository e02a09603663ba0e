#pragma once
// What the app adds to every course scene over the match's own HUD: the results screen, shown
// when the match hands over its results, and the canvas the pause popup opens on. The HUD's window
// holder learns the results screen and its top bar.
#include "engine/core/disposable.h"
#include "engine/core/game_object.h"

namespace engine {
class UIButton;
}

namespace golf {

class GameController;
class WinLoseView;
struct LevelList;
struct MatchHudLayout;

class CourseSceneView : public engine::Behaviour {
 public:
  static constexpr int ResultsCanvasOrder = 500, PopupCanvasOrder = 1000;

  GameController* gameController = nullptr;
  WinLoseView* winLoseView = nullptr;
  // The HUD's pause button, which opens the pause popup.
  engine::UIButton* pauseButton = nullptr;

  // Builds the parts into the current (course) scene.
  static CourseSceneView* Build(GameController& gameController, const LevelList* levelList,
                                const MatchHudLayout& hud);
  static CourseSceneView* Current();

  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Subscription resultsShown;
};

}  // namespace golf
