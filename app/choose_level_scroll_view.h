#pragma once
// The course carousel of one mode. A tap on a side card brings it to the centre; a tap on the
// centred card starts the course when the player can pay its entry fee, and opens the no-coins
// view otherwise. The arrows step through the cards; they fade out while the player drags.
#include <functional>
#include <memory>
#include <vector>

#include "app/choose_level_cell_context.h"
#include "common/game_mode.h"
#include "engine/core/disposable.h"
#include "engine/core/game_object.h"
#include "engine/core/tween_sequence.h"
#include "model/level_data.h"

namespace engine {
class Image;
class SnapCarousel;
class UIButton;
}  // namespace engine

namespace golf {

class ChooseLevelScrollViewCell;
class MatchmakingView;
class NoCoinsMenu;

class ChooseLevelScrollView : public engine::Behaviour {
 public:
  static constexpr float ScrollDuration = 0.35f;

  MatchmakingView* matchmakingView = nullptr;
  NoCoinsMenu* noCoinsView = nullptr;
  engine::UIButton* arrowLeftButton = nullptr;
  engine::UIButton* arrowRightButton = nullptr;
  float arrowFadeDuration = 0.4f;
  float arrowIntervalDuration = 0.2f;
  engine::SnapCarousel* scroller = nullptr;
  // Makes one card under the carousel's strip.
  std::function<ChooseLevelScrollViewCell*(engine::Transform* parent)> cellTemplate;
  engine::Event<int> onSelectionChanged;

  const std::shared_ptr<ChooseLevelCellContext>& Context() const { return context; }
  GameMode gameMode() const { return mode; }
  const std::vector<ChooseLevelScrollViewCell*>& cells() const { return cardCells; }
  int ItemCount() const { return static_cast<int>(items.size()); }

  void UpdateData(GameMode newMode, std::vector<LevelData> data);
  void SelectCell(int index);
  void SelectNextCell() { SelectCell(context->SelectedIndex + 1); }
  void SelectPrevCell() { SelectCell(context->SelectedIndex - 1); }
  void UpdateSelection(int index);
  void StartCourse(int index);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void RefreshCells();
  void ShowArrow(engine::UIButton* arrow);
  void HideArrow(engine::UIButton* arrow);
  void FadeOutArrows();
  void FadeInArrows();
  void KillArrowFades();
  void SetArrowButtonsEnabled(bool enabled);

  std::shared_ptr<ChooseLevelCellContext> context = std::make_shared<ChooseLevelCellContext>();
  GameMode mode = GameMode::Classic;
  std::vector<LevelData> items;
  std::vector<ChooseLevelScrollViewCell*> cardCells;
  engine::Sequence sequenceArrowsFadeOut, sequenceArrowsFadeIn;
  engine::CompositeDisposable lifeSubscriptions;
  engine::CompositeDisposable enabledSubscriptions;
};

}  // namespace golf
