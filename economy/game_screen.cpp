/*
 * Forwards showing and hiding to the view on the screen's own object, and collects button
 * subscriptions so that disabling the screen drops them together.
 */
#include "economy/game_screen.h"

#include <stdexcept>

#include "engine/ui/ui_button.h"
#include "engine/ui/ui_view.h"

namespace golf {

engine::UIView& GameScreen::view() const {
  auto* v = GetComponent<engine::UIView>();
  if (!v) throw std::logic_error("The screen on '" + name() + "' has no view on its object");
  return *v;
}

void GameScreen::Show(bool instantAction) { view().Show(instantAction); }
void GameScreen::Hide(bool instantAction) { view().Hide(instantAction); }

void GameScreen::BindButton(engine::UIButton* button, std::function<void()> handler) {
  // A layout may leave a button out; its binding is then skipped.
  if (!button) return;
  buttonBindings.Add(button->OnClick.Subscribe(std::move(handler)));
}

void GameScreen::OnDisable() { buttonBindings.Clear(); }

}  // namespace golf
