#pragma once
// Fades and switches a whole UI subtree: alpha multiplies every graphic below; interactable and
// blocksRaycasts switch input for the subtree.
#include "engine/core/game_object.h"

namespace engine {

class CanvasGroup : public Behaviour {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // Product of the alphas of the enabled groups on the object and its ancestors.
  static float AlphaOf(const GameObject& go);
  static bool InteractableOf(const GameObject& go);
  static bool BlocksRaycastsOf(const GameObject& go);
};

}  // namespace engine
