/*
 * Start moves a copied list into the carousel, then selects a cell and fades the carousel in;
 * without a carousel none of this happens.
 */
#include "app/choose_level_view.h"

#include <vector>

#include "app/choose_level_scroll_view.h"
#include "app/ui_tweens.h"
#include "engine/ui/canvas_group.h"
#include "model/level_list.h"

namespace golf {

void ChooseLevelView::Start() {
  if (!scrollView) return;
  std::vector<LevelData> copies;
  // Without a catalogue the carousel is given an empty list.
  if (levelList) copies.assign(levelList->List.begin(), levelList->List.end());
  scrollView->UpdateData(gameMode, std::move(copies));
  scrollView->SelectCell(0);
  if (auto* group = scrollView->GetComponent<engine::CanvasGroup>()) ui_tweens::FadeGroup(*group, 1, showScrollViewDuration);
}

}  // namespace golf
