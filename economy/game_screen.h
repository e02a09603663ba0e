#pragma once
// Base of the menu screens: one view that shows and hides, a back action, and buttons bound to
// one handler each while the screen is shown. Which screen is up is decided by whoever hosts the
// screens (the navigation graph, the popup lookup by name); a screen never shows another screen
// directly.
#include <functional>

#include "engine/core/disposable.h"
#include "engine/core/game_object.h"

namespace engine {
class UIButton;
class UIView;
}  // namespace engine

namespace golf {

class GameScreen : public engine::Behaviour {
 public:
  // The view (or popup) on the screen's object.
  engine::UIView& view() const;
  void Show(bool instantAction = false);
  void Hide(bool instantAction = false);
  // The back key or the screen's back button: the screen hides unless it says otherwise.
  virtual void Back() { Hide(); }

 protected:
  // The handler runs on every click until the screen is disabled (hidden); bind in OnEnable.
  void BindButton(engine::UIButton* button, std::function<void()> handler);
  // Subclasses that override it must call it.
  void OnDisable() override;

 private:
  engine::CompositeDisposable buttonBindings;
};

}  // namespace golf
