#pragma once
// Routes the pointer to the UI: hit testing through every canvas's GraphicRaycaster (top-down),
// enter/exit, down/up/click and begin-drag/drag/end-drag/drop. The mouse is one pointer; on a
// touch screen each touch is a pointer, and raycasters only answer the primary one unless told
// otherwise. It runs in the frame's pre-update stage, so Update sees this frame's events.
#include <map>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/event.h"
#include "engine/ui/event_interfaces.h"

namespace engine {

class GraphicRaycaster : public Behaviour {
 public:
  // Pointers other than the mouse and the first touch hit nothing.
  bool primaryPointerOnly = true;
  // Appends this canvas's hits under the pointer, topmost first.
  virtual void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results);
  void OnEnable() override;
  void OnDisable() override;
};

// Per-object events for handlers written as lambdas instead of components.
class EventTrigger : public Behaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
 public:
  Event<PointerEventData&> pointerEnter, pointerExit, pointerDown, pointerUp, pointerClick, beginDrag, drag, endDrag;
  void OnPointerEnter(PointerEventData& e) override { pointerEnter(e); }
  void OnPointerExit(PointerEventData& e) override { pointerExit(e); }
  void OnPointerDown(PointerEventData& e) override { pointerDown(e); }
  void OnPointerUp(PointerEventData& e) override { pointerUp(e); }
  void OnPointerClick(PointerEventData& e) override { pointerClick(e); }
  void OnBeginDrag(PointerEventData& e) override { beginDrag(e); }
  void OnDrag(PointerEventData& e) override { drag(e); }
  void OnEndDrag(PointerEventData& e) override { endDrag(e); }
};

class EventSystem : public EngineService {
 public:
  EventSystem();
  ~EventSystem() override;
  static EventSystem* current();
  static EventSystem& Current();

  // Pixels the pointer must move while pressed before a drag begins.
  int pixelDragThreshold = 10;
  bool enabled = true;

  void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results);
  // Whether the pointer (mouse, or a touch by its id) is over a UI element.
  bool IsPointerOverGameObject(int pointerId = -1) const;
  GameObject* currentSelectedGameObject() const { return selected_; }
  void SetSelectedGameObject(GameObject* go) { selected_ = go; }

  void Register(GraphicRaycaster* r);
  void Unregister(GraphicRaycaster* r);

  // One pass over the pointers; the pre-update hook calls it.
  void Process();

 private:
  void ProcessPointer(PointerEventData& data, bool pressed, bool released, bool isTouch);
  void HandleEnterExit(PointerEventData& data, GameObject* newEnter);
  std::vector<GraphicRaycaster*> raycasters_;
  std::map<int, PointerEventData> pointers_;
  std::map<int, int> fingerToPointer_;
  std::vector<RaycastResult> results_;
  GameObject* selected_ = nullptr;
  HookId hook_;
};

}  // namespace engine
