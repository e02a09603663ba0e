#pragma once
// Pointer events and the handler interfaces components implement to receive them. An event goes
// to the first object, from the hit one up through its parents, that has a handler for it.
#include <vector>

#include "engine/core/game_object.h"

namespace engine {

class Graphic;
class GraphicRaycaster;

struct RaycastResult {
  GameObject* gameObject = nullptr;
  Graphic* graphic = nullptr;
  GraphicRaycaster* module = nullptr;
  Vector2 screenPosition{0};
  int depth = 0;
  int sortingOrder = 0;
  bool isValid() const { return gameObject != nullptr; }
};

enum class InputButton { Left = 0, Right = 1, Middle = 2 };

class PointerEventData {
 public:
  // -1 for the mouse; touches count from 0 in the order their fingers went down.
  int pointerId = -1;
  InputButton button = InputButton::Left;
  Vector2 position{0};
  Vector2 delta{0};
  Vector2 pressPosition{0};
  Vector2 scrollDelta{0};
  GameObject* pointerEnter = nullptr;
  GameObject* pointerPress = nullptr;
  GameObject* rawPointerPress = nullptr;
  GameObject* pointerDrag = nullptr;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  std::vector<GameObject*> hovered;
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  int clickCount = 0;
  float clickTime = 0;
  bool used = false;
  void Use() { used = true; }
  bool IsPointerMoving() const { return delta != Vector2(0); }
};

class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
class IDropHandler {
 public:
  virtual ~IDropHandler() = default;
  virtual void OnDrop(PointerEventData& eventData) = 0;
};
class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData& eventData) = 0;
};

namespace ExecuteEvents {

// Calls `fn` on every enabled handler of type H on the object; true when there was one.
template <class H, class F>
bool Execute(GameObject* go, F&& fn) {
  if (!go || !go->activeInHierarchy()) return false;
  bool any = false;
  // By index over the components present now: a handler may add components to this object,
  // which reallocates the list; those new ones hear the next event, not this one.
  const size_t count = go->components().size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = go->components()[i].get();
    if (!c->enabled() || c->destroyRequested()) continue;
    if (auto* h = dynamic_cast<H*>(c)) {
      fn(*h);
      any = true;
    }
  }
  return any;
}

// The first object from `go` up through its parents with a handler of type H.
template <class H>
GameObject* GetEventHandler(GameObject* go) {
  for (GameObject* o = go; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) {
    if (!o->activeInHierarchy()) continue;
    for (auto& c : o->components()) {
      if (c->enabled() && !c->destroyRequested() && dynamic_cast<H*>(c.get())) return o;
    }
  }
  return nullptr;
}

// Executes on the first handler object up the hierarchy; returns it, or null.
template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* go, F&& fn) {
  GameObject* target = GetEventHandler<H>(go);
  if (target) Execute<H>(target, fn);
  return target;
}

}  // namespace ExecuteEvents

}  // namespace engine
