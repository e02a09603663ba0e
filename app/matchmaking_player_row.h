#pragma once
// One row of the matchmaking and results screens: plate, avatar, name, and either the search
// state (a turning circle and "searching") or the results (strokes, time or still playing).
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/tween.h"

namespace engine {
class CanvasGroup;
class Image;
class Text;
struct Sprite;
}  // namespace engine

namespace golf {

class MatchmakingPlayerRow : public engine::Behaviour {
 public:
  engine::CanvasGroup* canvasGroup = nullptr;
  std::shared_ptr<engine::Sprite> playerPlate, enemyPlate;
  engine::Image* playerPlateImage = nullptr;
  engine::Image* AvatarImage = nullptr;
  std::shared_ptr<engine::Sprite> avatarSprite;         // the row's own avatar
  std::shared_ptr<engine::Sprite> avatarUnknownSprite;  // the question mark while searching
  engine::Image* searchBackground = nullptr;
  engine::Image* loadingCircle = nullptr;
  engine::Text* searchingText = nullptr;
  engine::Text* stillPlayingText = nullptr;
  engine::Text* playerName = nullptr;
  engine::Text* turnCount = nullptr;
  engine::Text* timeValue = nullptr;

  float rotateDuration = 2.5f;
  float moveValue = 1000;
  float moveDuration = 0.3f;

  engine::Text* PlayerNameTextMesh() const { return playerName; }
  std::string PlayerName() const;
  engine::Text* TurnCountTextMesh() const { return turnCount; }
  std::string TurnCount() const;
  engine::Text* TimeValueTextMesh() const { return timeValue; }
  std::string TimeValue() const;
  bool IsSearching() const { return searching; }

  void SetPlayerName(const std::string& name);
  void SetIsPlayer(bool isPlayer);
  void SetAvatar(std::shared_ptr<engine::Sprite> avatar);
  void SetTurnCount(const std::string& text);
  void SetTimeValue(const std::string& text);
  void SetStillPlaying(bool stillPlaying);
  void SetSearchState(bool isSearch);
  void SetStartState();
  void SetStartPosition();
  void AnimateMoving();

  void Start() override;

 private:
  std::string currentPlayerName;
  bool searching = false;
  engine::Tween loadingTurn;
  engine::Tween moving;
};

}  // namespace golf
