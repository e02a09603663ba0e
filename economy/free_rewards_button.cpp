/*
 * Switches two opposite sets of objects and the button's pulse together; the pulse is started or
 * stopped only when its state differs, so repeating a call does not restart it.
 */
#include "economy/free_rewards_button.h"

#include "engine/ui/ui_button.h"

namespace golf {

void FreeRewardsButton::SetState(bool isAvailable) {
  for (engine::GameObject* go : availableStateTransforms) go->SetActive(isAvailable);
  for (engine::GameObject* go : unavailableStateTransforms) go->SetActive(!isAvailable);
  if (!uiButton) return;
  if (isAvailable) {
    uiButton->loopAnimation.enabled = true;
    if (!uiButton->IsLoopAnimationPlaying()) uiButton->StartLoopAnimation();
  } else {
    uiButton->loopAnimation.enabled = false;
    if (uiButton->IsLoopAnimationPlaying()) uiButton->StopLoopAnimation();
  }
}

}  // namespace golf
