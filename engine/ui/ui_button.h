#pragma once
// The framework's button: a click trigger with a press punch and an optional idle loop (a
// gentle pulse) that screens switch on to draw the eye.
#include <string>

#include "engine/core/event.h"
#include "engine/core/tween.h"
#include "engine/ui/event_interfaces.h"

namespace engine {

struct UIButtonLoopAnimation {
  bool enabled = false;
  float scale = 0.06f;     // how much bigger at the top of the pulse
  float duration = 0.8f;   // one way
};

class UIButton : public Behaviour, public IPointerClickHandler, public IPointerDownHandler, public IPointerUpHandler {
 public:
  std::string ButtonName;
  bool interactable = true;
  bool punchOnClick = true;
  UIButtonLoopAnimation loopAnimation;
  Event<> OnClick;
  Event<> OnPointerDownEvent;
  Event<> OnPointerUpEvent;

  bool IsInteractable() const;
  void StartLoopAnimation();
  void StopLoopAnimation();
  bool IsLoopAnimationPlaying() const { return loop_.IsActive(); }
  // Runs the click as if it had been tapped.
  void ExecuteClick();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnPointerClick(PointerEventData& e) override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;

 private:
  Vector3 restScale_{1};
  Tween loop_;
  Tween punch_;
};

}  // namespace engine
