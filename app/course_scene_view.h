#pragma once
// What the app adds to every course scene over the match's own HUD: the results screen, shown
// when the match hands over its results, and the canvas the pause popup opens on. The scene's
// window holder, when the HUD has one, learns the results screen and its top bar.
#include "engine/core/disposable.h"
#include "engine/core/game_object.h"

namespace golf {

class GameController;
class GameWindowHolder;
class WinLoseView;
struct LevelList;

class CourseSceneView : public engine::Behaviour {
 public:
  static constexpr int ResultsCanvasOrder = 500, PopupCanvasOrder = 1000;

  GameController* gameController = nullptr;
  WinLoseView* winLoseView = nullptr;

  // Builds the parts into the current (course) scene.
  static CourseSceneView* Build(GameController& gameController, const LevelList* levelList,
                                GameWindowHolder* windows);
  static CourseSceneView* Current();

  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Subscription resultsShown;
};

}  // namespace golf
