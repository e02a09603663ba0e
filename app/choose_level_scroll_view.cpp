/*
 * Keeps one selected index, in a context shared with the cards, and routes the ways of changing it
 * together. Card taps and arrows go through SelectCell, which either moves the selection or acts
 * on the card already selected; index changes reported by the scroller go straight to
 * UpdateSelection. UpdateData has to supply the levels first, since an index outside them is
 * ignored by SelectCell. Click and scroll subscriptions last from Start to OnDestroy, while those
 * for card taps and drags live only while the carousel is enabled.
 */
#include "app/choose_level_scroll_view.h"

#include "app/choose_level_scroll_view_cell.h"
#include "app/matchmaking_view.h"
#include "app/ui_tweens.h"
#include "economy/no_coins_menu.h"
#include "engine/ui/image.h"
#include "engine/ui/snap_carousel.h"
#include "engine/ui/ui_button.h"
#include "model/config_service.h"
#include "model/profile.h"

namespace golf {
namespace {

engine::Image* ArrowImage(engine::UIButton* arrow) { return arrow ? arrow->GetComponent<engine::Image>() : nullptr; }

}  // namespace

// The levels are stored even when the scroller or template is unset, so ItemCount() may be above
// zero with no cards made. The selected index is left as it was.
void ChooseLevelScrollView::UpdateData(GameMode newMode, std::vector<LevelData> data) {
  mode = newMode;
  items = std::move(data);
  if (!scroller || !scroller->content || !cellTemplate) return;
  // Removed at once rather than later, so the old cards are gone from the strip before the new
  // ones join it.
  for (ChooseLevelScrollViewCell* cell : cardCells) engine::DestroyImmediate(&cell->gameObject());
  cardCells.clear();
  for (size_t i = 0; i < items.size(); ++i) {
    ChooseLevelScrollViewCell* cell = cellTemplate(&scroller->content->transform());
    cell->Setup(static_cast<int>(i), context);
    cardCells.push_back(cell);
  }
  RefreshCells();
}

void ChooseLevelScrollView::RefreshCells() {
  // Bounded by both lists, because levels can be present without cards.
  for (size_t i = 0; i < cardCells.size() && i < items.size(); ++i) cardCells[i]->UpdateContent(items[i]);
}

void ChooseLevelScrollView::SelectCell(int index) {
  // Lets the arrows ask blindly for the neighbour: with three levels, next from 2 asks for 3 and
  // is dropped here. From the initial -1, next selects 0.
  if (index < 0 || index >= ItemCount()) return;
  if (index == context->SelectedIndex) {
    if (items[index].Locked) return;
    // The index alone decides the setting, so the levels must come in the order of this table.
    const SettingType setting = LevelData::SettingIndexToSettingType.at(static_cast<size_t>(index));
    const auto& config = ConfigService::Instance().Config();
    if (!config || !config->Settings) return;
    for (const ConfigSetting& entry : *config->Settings) {
      if (entry.Setting != setting) continue;
      // Coins equal to the fee are enough.
      if (Profile::Instance().Coins < entry.EntryFee) {
        if (noCoinsView) noCoinsView->Show();
      } else {
        StartCourse(index);
      }
      return;
    }
    return;
  }
  // Selecting before scrolling means that when the scroller later reports the same index, only the
  // arrows are set again and onSelectionChanged is not raised twice.
  UpdateSelection(index);
  if (scroller) scroller->ScrollTo(index, ScrollDuration, engine::Ease::InOutCubic);
}

void ChooseLevelScrollView::UpdateSelection(int index) {
  // The arrows are set before the early return, so they are right even when the index has not
  // changed. With three levels, 0 hides the left arrow, 2 hides the right and 1 shows both.
  if (index <= 0) HideArrow(arrowLeftButton); else ShowArrow(arrowLeftButton);
  if (index < ItemCount() - 1) ShowArrow(arrowRightButton); else HideArrow(arrowRightButton);
  if (index == context->SelectedIndex) return;
  // Stored before the refresh and the event, so whoever reads the context from there sees the new
  // selection.
  context->SelectedIndex = index;
  RefreshCells();
  onSelectionChanged(index);
}

void ChooseLevelScrollView::StartCourse(int index) {
  if (!matchmakingView) return;
  matchmakingView->Show(LevelData::SettingIndexToSettingType.at(static_cast<size_t>(index)), mode, 0, 0);
}

void ChooseLevelScrollView::ShowArrow(engine::UIButton* arrow) {
  if (!arrow) return;
  if (!arrow->gameObject().activeSelf()) arrow->gameObject().SetActive(true);
  engine::Sequence show = engine::Tweens::Sequence();
  show.SetLink(arrow->gameObject());
  if (engine::Image* image = ArrowImage(arrow)) show.Append(ui_tweens::FadeGraphic(*image, 1, arrowFadeDuration));
  // An arrow that HideArrow had disabled takes presses again only when its fade has ended, 0.4 s
  // by default.
  show.InsertCallback(arrowFadeDuration, [arrow] { arrow->interactable = true; });
}

void ChooseLevelScrollView::HideArrow(engine::UIButton* arrow) {
  if (!arrow) return;
  arrow->interactable = false;
  arrow->gameObject().SetActive(false);
}

void ChooseLevelScrollView::SetArrowButtonsEnabled(bool enabled) {
  if (arrowLeftButton) arrowLeftButton->SetEnabled(enabled);
  if (arrowRightButton) arrowRightButton->SetEnabled(enabled);
}

void ChooseLevelScrollView::FadeOutArrows() {
  if (sequenceArrowsFadeOut.IsActive()) return;
  sequenceArrowsFadeIn.Kill();
  sequenceArrowsFadeOut = engine::Tweens::Sequence();
  sequenceArrowsFadeOut.SetLink(gameObject());
  // Runs at the sequence's start, so the arrows stop taking presses as soon as the drag begins,
  // not when they have faded.
  sequenceArrowsFadeOut.AppendCallback([this] {
    sequenceArrowsFadeIn.Kill();
    SetArrowButtonsEnabled(false);
  });
  for (engine::UIButton* arrow : {arrowLeftButton, arrowRightButton}) {
    // Inserted at 0 so both arrows fade together; appended, they would fade one after the other.
    if (engine::Image* image = ArrowImage(arrow)) sequenceArrowsFadeOut.Insert(0, ui_tweens::FadeGraphic(*image, 0, arrowFadeDuration));
  }
}

void ChooseLevelScrollView::FadeInArrows() {
  if (sequenceArrowsFadeIn.IsActive()) return;
  sequenceArrowsFadeOut.Kill();
  sequenceArrowsFadeIn = engine::Tweens::Sequence();
  sequenceArrowsFadeIn.SetLink(gameObject());
  // Delays both the enabling and the fades: with the defaults the arrows can be pressed from 0.2 s
  // and are fully visible at 0.6 s.
  sequenceArrowsFadeIn.AppendInterval(arrowIntervalDuration);
  sequenceArrowsFadeIn.AppendCallback([this] { SetArrowButtonsEnabled(true); });
  for (engine::UIButton* arrow : {arrowLeftButton, arrowRightButton}) {
    if (engine::Image* image = ArrowImage(arrow)) {
      sequenceArrowsFadeIn.Insert(arrowIntervalDuration, ui_tweens::FadeGraphic(*image, 1, arrowFadeDuration));
    }
  }
}

void ChooseLevelScrollView::KillArrowFades() {
  sequenceArrowsFadeOut.Kill();
  sequenceArrowsFadeIn.Kill();
}

void ChooseLevelScrollView::Start() {
  if (scroller) {
    lifeSubscriptions.Add(scroller->OnIndexChanged.Subscribe([this](int index) { UpdateSelection(index); }));
  }
  if (arrowLeftButton) lifeSubscriptions.Add(arrowLeftButton->OnClick.Subscribe([this] { SelectPrevCell(); }));
  if (arrowRightButton) lifeSubscriptions.Add(arrowRightButton->OnClick.Subscribe([this] { SelectNextCell(); }));
}

void ChooseLevelScrollView::LateUpdate() {
  // The cards follow the strip's position every frame, dragging and snapping alike.
  if (!scroller) return;
  for (size_t i = 0; i < cardCells.size(); ++i) cardCells[i]->UpdatePosition(scroller->GetNormalizedPosition(static_cast<int>(i)));
}

void ChooseLevelScrollView::OnEnable() {
  // Cleared again in OnDisable; without that pairing, each time the carousel is enabled would add
  // another handler and one tap would select twice.
  enabledSubscriptions.Add(context->OnCellClicked.Subscribe([this](int index) { SelectCell(index); }));
  if (scroller) {
    enabledSubscriptions.Add(scroller->OnBeginDragEvent.Subscribe([this](engine::PointerEventData&) { FadeOutArrows(); }));
  }
  FadeInArrows();
  // Prizes and fees are read again, as the configuration may have changed while the carousel was
  // off.
  RefreshCells();
}

void ChooseLevelScrollView::OnDisable() {
  enabledSubscriptions.Clear();
  KillArrowFades();
  for (engine::UIButton* arrow : {arrowLeftButton, arrowRightButton}) {
    // Back to transparent, so the fade on the next OnEnable starts from nothing.
    if (engine::Image* image = ArrowImage(arrow)) ui_tweens::SetAlpha(*image, 0);
  }
}

void ChooseLevelScrollView::OnDestroy() {
  lifeSubscriptions.Dispose();
  KillArrowFades();
}

}  // namespace golf
