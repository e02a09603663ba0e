/*
 * Writes and reads back the widgets of one standings row, each of them optional: a setter skips a
 * missing widget, and a text getter then returns an empty string.
 */
#include "match/view/pre_player_row.h"

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace golf {

namespace {
// The row keeps no copy, so a stroke count written as "-" also reads back as "-".
std::string TextOf(const engine::ObjectPtr<engine::Text>& text) { return text ? text->text : std::string(); }
}  // namespace

void PrePlayerRow::SetPlayerName(const std::string& name) {
  if (playerName) playerName->text = name;
}

void PrePlayerRow::SetTurnCount(const std::string& turns) {
  if (turnCount) turnCount->text = turns;
}

void PrePlayerRow::SetIsHoleReached(bool isHoleReached) {
  if (flagImage) flagImage->gameObject().SetActive(isHoleReached);
}

void PrePlayerRow::SetTimeValue(const std::string& time) {
  if (timeValue) timeValue->text = time;
}

std::string PrePlayerRow::PlayerName() const { return TextOf(playerName); }
std::string PrePlayerRow::TurnCount() const { return TextOf(turnCount); }
std::string PrePlayerRow::TimeValue() const { return TextOf(timeValue); }

}  // namespace golf
