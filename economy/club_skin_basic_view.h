#pragma once
// The parts every card of the bag has: a button, the item's name, its icon and the background of
// its group. ClubSkinBasicClubView adds the club's level and cards.
#include <memory>
#include <string>

#include "engine/core/disposable.h"
#include "engine/core/game_object.h"

namespace engine {
class Image;
class Text;
class UIButton;
struct Sprite;
}  // namespace engine

namespace golf {

class ClubProgress;

class ClubSkinBasicView : public engine::Behaviour {
 public:
  engine::UIButton* uiButton = nullptr;  // taps are its OnClick
  engine::Text* nameText = nullptr;
  engine::Image* productIconImage = nullptr;
  engine::Image* backgroundImage = nullptr;

  std::string Name() const;
  void SetName(const std::string& value);
  void SetProductSprite(std::shared_ptr<engine::Sprite> sprite);
  void SetBackgroundSprite(std::shared_ptr<engine::Sprite> sprite);
};

class ClubSkinBasicClubView : public ClubSkinBasicView {
 public:
  ClubProgress* clubProgress() const { return progress; }
  // Wires the card to its progress once, when the card is built, so the card hears the
  // progress even while it is still hidden.
  void SetClubProgress(ClubProgress* value);

  void OnDestroy() override;

 protected:
  virtual void OnProgressUpgrade(bool /*isUpgrade*/) {}
  virtual void OnProgressUpgraded(int /*cardRemains*/) {}

 private:
  ClubProgress* progress = nullptr;
  engine::CompositeDisposable progressSubscriptions;
};

}  // namespace golf
