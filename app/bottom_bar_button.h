#pragma once
// One button of the main menu's bottom bar: its selected background marks the current view and
// its icon hops when tapped.
#include "engine/core/game_object.h"
#include "engine/core/tween_sequence.h"

namespace engine {
class Image;
class UIButton;
}  // namespace engine

namespace golf {

class BottomBarButton : public engine::Behaviour {
 public:
  engine::Image* icon = nullptr;
  engine::Image* backgroundSelected = nullptr;
  engine::UIButton* button = nullptr;
  float upDuration = 0.1f;
  float downDuration = 0.06f;
  engine::Vector3 scale{0.9f, 1.3f, 1};
  float moveUp = 8;

  engine::UIButton* Button() const { return button; }
  bool IsHopping() const { return sequence.IsActive(); }

  void SetActiveButton(bool value);
  // Ignored while a hop is playing.
  void AnimateIcon();

  void OnDestroy() override;

 private:
  engine::Sequence sequence;
};

}  // namespace golf
