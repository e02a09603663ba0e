#pragma once
// One card of the course carousel: the setting's name and pictures, its prize and entry fee from
// the game configuration, a lock mark, and a players-online number that changes every 30 s on
// unlocked cards. Its pose (scale) follows its position in the carousel.
#include <functional>
#include <memory>

#include "app/choose_level_cell_context.h"
#include "engine/core/game_object.h"
#include "model/level_data.h"

namespace engine {
class Image;
class Localize;
class Text;
class UIButton;
}  // namespace engine

namespace golf {

class ChooseLevelScrollViewCell : public engine::Behaviour {
 public:
  static constexpr int MinPlayersOnline = 100, MaxPlayersOnline = 299;
  // The card's scale at one cell from the centre and beyond.
  static constexpr float SideScale = 0.78f;

  engine::Localize* levelName = nullptr;
  engine::Text* prizeText = nullptr;
  engine::Text* payText = nullptr;
  engine::Text* playersValueText = nullptr;
  engine::UIButton* levelButton = nullptr;
  engine::GameObject* lockedTransform = nullptr;
  float playersRepeatTime = 30;
  engine::Image *levelImage = nullptr, *bgImage = nullptr, *frameImage = nullptr, *headerImage = nullptr,
                *playersImage = nullptr, *payImage = nullptr, *prizeBgImage = nullptr, *lockBgImage = nullptr;

  engine::UIButton* LevelButton() const { return levelButton; }
  int Index() const { return index; }
  float currentPosition() const { return position; }

  void Setup(int cellIndex, std::shared_ptr<ChooseLevelCellContext> cellContext);
  void UpdateContent(const LevelData& itemData);
  void UpdatePosition(float normalizedPosition);

  void Start() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ShowRandomPlayers();
  void ApplyPose();

  int index = 0;
  std::shared_ptr<ChooseLevelCellContext> context;
  float currTime = 0;
  float position = 0;
  engine::Subscription clickSubscription;
};

}  // namespace golf
