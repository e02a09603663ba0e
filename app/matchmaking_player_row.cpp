/*
 * Shows one participant in the grid and switches the row between searching and known. Setters skip
 * parts that are not wired, and the text getters return an empty string for a missing text. For
 * the entrance the caller runs SetStartState, SetStartPosition and AnimateMoving in that order:
 * hide, push aside, then reveal and slide in.
 */
#include "app/matchmaking_player_row.h"

#include "app/ui_tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace golf {

std::string MatchmakingPlayerRow::PlayerName() const { return playerName ? playerName->text : std::string(); }
std::string MatchmakingPlayerRow::TurnCount() const { return turnCount ? turnCount->text : std::string(); }
std::string MatchmakingPlayerRow::TimeValue() const { return timeValue ? timeValue->text : std::string(); }

void MatchmakingPlayerRow::Start() { currentPlayerName = PlayerName(); }

void MatchmakingPlayerRow::SetPlayerName(const std::string& name) {
  if (playerName) playerName->text = name;
}

void MatchmakingPlayerRow::SetIsPlayer(bool isPlayer) {
  if (playerPlateImage) playerPlateImage->sprite = isPlayer ? playerPlate : enemyPlate;
}

// The sprite is kept even during a search, so SetSearchState(false) can reveal it; until then the
// image goes on showing the unknown one.
void MatchmakingPlayerRow::SetAvatar(std::shared_ptr<engine::Sprite> avatar) {
  avatarSprite = std::move(avatar);
  if (AvatarImage && !searching) AvatarImage->sprite = avatarSprite;
}

void MatchmakingPlayerRow::SetTurnCount(const std::string& text) {
  if (turnCount) turnCount->text = text;
}

void MatchmakingPlayerRow::SetTimeValue(const std::string& text) {
  if (timeValue) timeValue->text = text;
}

void MatchmakingPlayerRow::SetStillPlaying(bool stillPlaying) {
  if (stillPlayingText) stillPlayingText->gameObject().SetActive(stillPlaying);
}

void MatchmakingPlayerRow::SetSearchState(bool isSearch) {
  searching = isSearch;
  if (searchBackground) searchBackground->gameObject().SetActive(isSearch);
  if (loadingCircle) loadingCircle->gameObject().SetActive(isSearch);
  if (searchingText) searchingText->gameObject().SetActive(isSearch);
  if (playerName) playerName->gameObject().SetActive(!isSearch);
  if (AvatarImage) AvatarImage->sprite = isSearch ? avatarUnknownSprite : avatarSprite;
  // Ends the previous endless turn first, so that repeated calls do not leave two tweens driving
  // the circle.
  loadingTurn.Kill();
  if (isSearch && loadingCircle) {
    engine::Transform& circle = loadingCircle->transform();
    circle.SetLocalEulerAngles({0, 0, 0});
    // Linear easing keeps the speed steady where one loop meets the next: 360 degrees in 2.5
    // seconds, or 144 a second, by default.
    loadingTurn = ui_tweens::TurnZ(circle, -360, rotateDuration).SetEase(engine::Ease::Linear).SetLoops(-1);
  }
}

void MatchmakingPlayerRow::SetStartState() {
  if (canvasGroup) canvasGroup->alpha = 0;
}

void MatchmakingPlayerRow::SetStartPosition() {
  // An offset from the resting x of 0, 1000 by default; y is left as it is.
  if (auto* rect = GetComponent<engine::RectTransform>()) rect->anchoredPosition.x = moveValue;
}

void MatchmakingPlayerRow::AnimateMoving() {
  if (canvasGroup) canvasGroup->alpha = 1;
  moving.Kill();
  if (auto* rect = GetComponent<engine::RectTransform>()) moving = ui_tweens::MoveAnchoredX(*rect, 0, moveDuration);
}

}  // namespace golf
