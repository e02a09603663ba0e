#include "app/default_view.h"

#include "engine/ui/ui_popup.h"

namespace golf {

void DefaultView::OnEnable() { BindButton(pauseButton, [this] { OnPauseClicked(); }); }

// A missing popup is logged by the lookup and nothing is shown.
void DefaultView::OnPauseClicked() { pausePopup = engine::UIPopup::ShowPopup(prizePopupName); }

}  // namespace golf
