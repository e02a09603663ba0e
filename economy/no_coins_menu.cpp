#include "economy/no_coins_menu.h"

#include "economy/timer_service.h"
#include "engine/ui/ui_popup.h"

namespace golf {

void NoCoinsMenu::OnEnable() {
  BindButton(getCoinsButton, [this] { OnGetCoins(); });
  BindButton(backButton, [this] { OnBackButton(); });
}

void NoCoinsMenu::OnGetCoins() {
  Hide();
  TimerService* timer = TimerService::DoesInstanceExist();
  if (!timer) return;
  // The fourth ladder ad is the last one: once it is taken, only the free coins are left.
  if (timer->IsFreeCoinsAvailable() || !timer->IsLadderAdTaken(4)) engine::UIPopup::ShowPopup(prizePopupName);
}

void NoCoinsMenu::OnBackButton() { Back(); }

}  // namespace golf
