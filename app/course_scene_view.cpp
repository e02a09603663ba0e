/*
 * Builds the results canvas with its view, makes the results screen known to the HUD's window
 * holder, then sets up the popup canvas. The view is wired while its canvas is inactive, because
 * OnEnable reads gameController at once. From then on the ResultsShown event is passed to the
 * results screen until the view is disabled.
 */
#include "app/course_scene_view.h"

#include "app/screen_canvas.h"
#include "app/top_bar.h"
#include "app/win_lose_layout.h"
#include "app/win_lose_view.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_popup.h"
#include "engine/ui/ui_view.h"
#include "match/game_controller.h"
#include "match/view/game_window_holder.h"
#include "match/view/match_hud_layout.h"

namespace golf {

CourseSceneView* CourseSceneView::Build(GameController& gameController, const LevelList* levelList,
                                        const MatchHudLayout& hud) {
  engine::Canvas* canvas = ScreenCanvas::Build("ResultsCanvas", ResultsCanvasOrder);
  canvas->gameObject().SetActive(false);
  auto* view = canvas->gameObject().AddComponent<CourseSceneView>();
  view->gameController = &gameController;
  view->winLoseView = BuildWinLoseView(&canvas->transform(), &gameController, levelList);
  view->pauseButton = hud.pauseButton;
  if (GameWindowHolder* windows = hud.windows) {
    windows->winLoseView = view->winLoseView->GetComponent<engine::UIView>();
    if (view->winLoseView->topBar) windows->topBar = &view->winLoseView->topBar->gameObject();
  }
  // At order 1000 this canvas lies in front of the results at 500.
  engine::UIPopup::SetPopupCanvas(&ScreenCanvas::Build("PopupCanvas", PopupCanvasOrder)->transform());
  canvas->gameObject().SetActive(true);
  return view;
}

CourseSceneView* CourseSceneView::Current() {
  for (CourseSceneView* view : engine::FindObjectsOfType<CourseSceneView>()) return view;
  return nullptr;
}

void CourseSceneView::OnEnable() {
  // The handler holds a bare this, so the subscription must not outlive the enabled view:
  // OnDisable ends it, and enabling again subscribes afresh.
  resultsShown = gameController->ResultsShown.Subscribe([this](SettingType setting, GameMode mode, int coins, int cups) {
    winLoseView->Show(setting, mode, coins, cups);
  });
}

void CourseSceneView::OnDisable() { resultsShown.Dispose(); }

}  // namespace golf
