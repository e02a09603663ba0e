#pragma once
// One row of the in-match standings table: name, strokes, the holed-out flag and total time.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace golf {

class PrePlayerRow : public engine::Behaviour {
 public:
  // Authored.
  engine::ObjectPtr<engine::Text> playerName;
  engine::ObjectPtr<engine::Text> turnCount;
  engine::ObjectPtr<engine::Image> flagImage;
  engine::ObjectPtr<engine::Text> timeValue;

  void SetPlayerName(const std::string& name);
  void SetTurnCount(const std::string& turns);
  // The flag shows exactly while the participant has holed out.
  void SetIsHoleReached(bool isHoleReached);
  void SetTimeValue(const std::string& time);

  std::string PlayerName() const;
  std::string TurnCount() const;
  std::string TimeValue() const;
  engine::Text* PlayerNameTextMesh() const { return playerName.get(); }
  engine::Text* TurnCountTextMesh() const { return turnCount.get(); }
  engine::Text* TimeValueTextMesh() const { return timeValue.get(); }
  engine::Image* FlagImage() const { return flagImage.get(); }
};

}  // namespace golf
