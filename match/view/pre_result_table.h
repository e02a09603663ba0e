#pragma once
// The compact standings table shown after each hole: six rows (name, strokes, holed-out flag,
// total time) and the player's place.
#include <memory>
#include <vector>

#include "common/game_mode.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "match/standings.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace golf {

class PrePlayerRow;

class PreResultTable : public engine::Behaviour {
 public:
  static constexpr int RowCount = 6;

  // Authored.
  engine::ObjectPtr<engine::GameObject> playerGrid;
  engine::ObjectPtr<engine::Text> placeValueText;
  engine::ObjectPtr<PrePlayerRow> player1Row;
  engine::ObjectPtr<PrePlayerRow> player2Row;
  engine::ObjectPtr<PrePlayerRow> player3Row;
  engine::ObjectPtr<PrePlayerRow> player4Row;
  engine::ObjectPtr<PrePlayerRow> player5Row;
  engine::ObjectPtr<PrePlayerRow> player6Row;
  engine::Color playerColor = engine::Color::Yellow();
  engine::Color otherPlayerColor = engine::Color::White();

  // Classic switches the grid on; Race shows only the place (the grid is hidden at every hole
  // switch). The rows are shown in the order given, one per table row.
  void Show(GameMode mode, const PlayerRows& playerDataList, int playerPlace);
  void Hide();
  void HideAll();

  void OnEnable() override;

 private:
  void UpdateRows(const PlayerRows& playerDataList);

  std::vector<engine::ObjectPtr<PrePlayerRow>> playerList;
  bool isInited = false;
};

}  // namespace golf
