#pragma once
// Views: UI screens that show and hide, optionally animated (fade, slide from an offset, scale
// from a factor). A hidden view's object is inactive, so its components hear OnDisable when it
// hides and OnEnable when it shows. Views are found by category and name.
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/tween.h"

namespace engine {

enum class VisibilityState { Visible, Hidden, Showing, Hiding };

struct UIAnimation {
  bool enabled = false;
  float duration = 0.25f;
  Ease ease = Ease::OutQuad;
  bool fade = true;          // alpha from 0 (show) / to 0 (hide)
  Vector2 moveOffset{0};     // shown position + offset is where the view comes from / goes to
  float scaleFrom = 1.0f;    // scale at the hidden end
};

class UIView : public Behaviour {
 public:
  std::string ViewCategory = "General";
  std::string ViewName;
  UIAnimation showAnimation;
  UIAnimation hideAnimation;
  bool startHidden = false;

  Event<> OnShowStarted;
  Event<> OnVisible;
  Event<> OnHideStarted;
  Event<> OnHidden;

  // Instant skips the animation.
  void Show(bool instantAction = false);
  void Hide(bool instantAction = false);
  void Toggle() { IsVisible() || IsShowing() ? Hide() : Show(); }

  VisibilityState visibility() const { return visibility_; }
  bool IsVisible() const { return visibility_ == VisibilityState::Visible; }
  bool IsHidden() const { return visibility_ == VisibilityState::Hidden; }
  bool IsShowing() const { return visibility_ == VisibilityState::Showing; }
  bool IsHiding() const { return visibility_ == VisibilityState::Hiding; }

  static std::vector<UIView*> GetViews(const std::string& category, const std::string& name);
  static void ShowView(const std::string& category, const std::string& name, bool instantAction = false);
  static void HideView(const std::string& category, const std::string& name, bool instantAction = false);

  void Awake() override;
  void OnDestroy() override;

 private:
  void Animate(const UIAnimation& a, bool showing);
  void Finish(bool shown);
  Vector2 shownPosition_{0};
  Vector3 shownScale_{1};
  bool hasShownPose_ = false;
  VisibilityState visibility_ = VisibilityState::Visible;
  Tween running_;
};

}  // namespace engine
