/*
 * Shows and hides UI views and lets callers reach them by category and name through a registry
 * held per engine. Show and Hide set the in-between state and raise the started event, then either
 * call Finish at once or let Animate run a tween whose completion calls it. Finish puts back the
 * pose recorded in Awake, settles the state and raises the closing event.
 */
#include "engine/ui/ui_view.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {
// Holds plain pointers without owning them. Hidden views stay listed, so ShowView can still find
// them.
struct ViewRegistry : EngineService {
  std::vector<UIView*> views;
};
ViewRegistry& TheViewRegistry() { return Engine::Current().Service<ViewRegistry>(); }
}  // namespace

void UIView::Awake() {
  auto& list = TheViewRegistry().views;
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
  // This is the resting pose that every animation is measured from; Finish returns to it, so a
  // position set later is overwritten.
  if (auto* rt = GetComponent<RectTransform>()) shownPosition_ = rt->anchoredPosition;
  shownScale_ = transform().localScale();
  hasShownPose_ = true;
  if (startHidden) {
    visibility_ = VisibilityState::Hidden;
    gameObject().SetActive(false);
  }
}

void UIView::OnDestroy() {
  running_.Kill();
  if (auto* e = Engine::TryCurrent()) std::erase(e->Service<ViewRegistry>().views, this);
}

std::vector<UIView*> UIView::GetViews(const std::string& category, const std::string& name) {
  std::vector<UIView*> out;
  for (UIView* v : TheViewRegistry().views) {
    if (v->ViewCategory == category && v->ViewName == name && !v->destroyRequested()) out.push_back(v);
  }
  return out;
}
void UIView::ShowView(const std::string& category, const std::string& name, bool instant) {
  // GetViews returns a separate list, so views that register or unregister during Show don't
  // disturb this loop.
  for (UIView* v : GetViews(category, name)) v->Show(instant);
}
void UIView::HideView(const std::string& category, const std::string& name, bool instant) {
  for (UIView* v : GetViews(category, name)) v->Hide(instant);
}

void UIView::Show(bool instant) {
  // A view already on its way in ignores the call, so even an instant Show lets the running
  // animation play out.
  if (visibility_ == VisibilityState::Visible || visibility_ == VisibilityState::Showing) return;
  running_.Kill();
  gameObject().SetActive(true);
  visibility_ = VisibilityState::Showing;
  OnShowStarted();
  if (instant || !showAnimation.enabled || showAnimation.duration <= 0) {
    Finish(true);
    return;
  }
  Animate(showAnimation, true);
}

void UIView::Hide(bool instant) {
  if (visibility_ == VisibilityState::Hidden || visibility_ == VisibilityState::Hiding) return;
  running_.Kill();
  visibility_ = VisibilityState::Hiding;
  OnHideStarted();
  if (instant || !hideAnimation.enabled || hideAnimation.duration <= 0 || !gameObject().activeInHierarchy()) {
    Finish(false);
    return;
  }
  Animate(hideAnimation, false);
}

void UIView::Animate(const UIAnimation& a, bool showing) {
  auto* group = GetComponent<CanvasGroup>();
  if (!group && a.fade) group = gameObject().AddComponent<CanvasGroup>();
  auto* rt = GetComponent<RectTransform>();
  // Progress p runs 0..1 from the hidden pose to the shown one (or back).
  float from = showing ? 0.0f : 1.0f, to = showing ? 1.0f : 0.0f;
  // With a moveOffset of (0, 100) and a scaleFrom of 0.8, p = 0.25 places the view 75 above its
  // shown position at 0.85 of its shown scale. The settings are captured by copy, so editing them
  // mid-run changes nothing.
  auto apply = [this, a, group, rt](float p) {
    if (a.fade && group) group->alpha = p;
    if (rt && a.moveOffset != Vector2(0)) rt->anchoredPosition = shownPosition_ + a.moveOffset * (1.0f - p);
    if (a.scaleFrom != 1.0f) transform().SetLocalScale(shownScale_ * Mathf::LerpUnclamped(a.scaleFrom, 1.0f, p));
  };
  apply(from);
  // The tween's getter and setter share this value, which lives as long as they do.
  auto progress = std::make_shared<float>(from);
  running_ = Tweens::To<float>([progress] { return *progress; },
                               [progress, apply](float v) {
                                 *progress = v;
                                 apply(v);
                               },
                               to, a.duration)
                 .SetEase(a.ease)
                 .SetUpdate(true)
                 .SetLink(gameObject())
                 .OnComplete([this, showing] { Finish(showing); });
}

void UIView::Finish(bool shown) {
  running_ = Tween();
  if (auto* group = GetComponent<CanvasGroup>()) group->alpha = shown ? 1.0f : group->alpha;
  if (auto* rt = GetComponent<RectTransform>(); rt && hasShownPose_) rt->anchoredPosition = shownPosition_;
  if (hasShownPose_) transform().SetLocalScale(shownScale_);
  if (shown) {
    visibility_ = VisibilityState::Visible;
    OnVisible();
  } else {
    visibility_ = VisibilityState::Hidden;
    gameObject().SetActive(false);
    // Reset only after deactivation, so the next show starts opaque even if it doesn't fade.
    if (auto* group = GetComponent<CanvasGroup>()) group->alpha = 1.0f;
    OnHidden();
  }
}

}  // namespace engine
