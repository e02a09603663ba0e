#include "engine/ui/canvas_group.h"

namespace engine {
namespace {
// Walks the groups from the object up, stopping after one that ignores its parents.
template <class F>
void ForEachGroup(const GameObject& go, F&& f) {
  for (const Transform* t = &go.transform(); t; t = t->parent()) {
    for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      f(*g);
      if (g->ignoreParentGroups) return;
    }
  }
}
}  // namespace

float CanvasGroup::AlphaOf(const GameObject& go) {
  float a = 1.0f;
  ForEachGroup(go, [&](CanvasGroup& g) { a *= g.alpha; });
  return a;
}
bool CanvasGroup::InteractableOf(const GameObject& go) {
  bool v = true;
  ForEachGroup(go, [&](CanvasGroup& g) { v = v && g.interactable; });
  return v;
}
bool CanvasGroup::BlocksRaycastsOf(const GameObject& go) {
  bool v = true;
  ForEachGroup(go, [&](CanvasGroup& g) { v = v && g.blocksRaycasts; });
  return v;
}

}  // namespace engine
