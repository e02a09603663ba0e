/*
 * Turns mouse and touch input into UI events once per frame. Process refreshes layout and draw
 * order, fills one PointerEventData per pointer and hands it to ProcessPointer, which raycasts and
 * then fires hover, press, drag and release handlers in that order. Raycasters add themselves to
 * the event system when enabled, and RaycastAll merges their hits into one list whose front entry
 * is the target. The state that links a press to its later drag, click or drop lives in the
 * pointer's record, so it has to survive from frame to frame until the release clears it.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

// Objects named in event data may be destroyed between frames; forget those.
void DropDestroyed(PointerEventData& d) {
  // The pointer may already dangle, so its address is looked up among the existing objects and
  // only dereferenced once found there. An object waiting for destruction counts as gone too.
  auto alive = [](GameObject*& go) {
    if (!go) return;
    bool found = false;
    for (GameObject* o : detail::AllGameObjects()) {
      if (o == go) {
        found = !o->destroyRequested();
        break;
      }
    }
    if (!found) go = nullptr;
  };
  alive(d.pointerEnter);
  alive(d.pointerPress);
  alive(d.rawPointerPress);
  alive(d.pointerDrag);
  std::erase_if(d.hovered, [&](GameObject* g) {
    // The check nulls its argument, so it runs on a copy and the entry goes when that copy comes
    // back null.
    GameObject* copy = g;
    alive(copy);
    return copy == nullptr;
  });
}

// A point is visible only if it lies in the rectangle of each enabled mask from the object itself
// up to the root. A mask without a RectTransform does not restrict it.
bool InsideMasks(const GameObject& go, const Vector2& p) {
  for (const Transform* t = &go.transform(); t; t = t->parent()) {
    auto* m = t->gameObject().GetComponent<RectMask2D>();
    if (m && m->enabled()) {
      auto* rt = t->gameObject().GetComponent<RectTransform>();
      if (rt && !rt->ContainsScreenPoint(p)) return false;
    }
  }
  return true;
}

GameObject* Parent(GameObject* go) {
  return go && go->transform().parent() ? &go->transform().parent()->gameObject() : nullptr;
}

}  // namespace

// Tests the graphics in the current draw order, so Process must have rebuilt that order before
// this runs.
void GraphicRaycaster::Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) {
  // The mouse (-1) and the first touch (0) pass; a second finger with id 1 stops here.
  if (primaryPointerOnly && data.pointerId > 0) return;
  auto* canvas = GetComponent<Canvas>();
  auto* ui = UISystem::TryCurrent();
  if (!canvas || !ui) return;
  std::vector<RaycastResult> hits;
  for (Graphic* g : ui->drawOrder()) {
    // Graphic::canvas gives the topmost enabled canvas, so the comparison is made with the root
    // canvas and graphics under nested canvases still match.
    if (!g->raycastTarget || !g->isActiveAndEnabled() || g->canvas() != canvas->rootCanvas()) continue;
    if (!CanvasGroup::BlocksRaycastsOf(g->gameObject())) continue;
    if (!g->Raycast(data.position) || !InsideMasks(g->gameObject(), data.position)) continue;
    RaycastResult r;
    r.gameObject = &g->gameObject();
    r.graphic = g;
    r.module = this;
    r.screenPosition = data.position;
    r.depth = g->depth();
    r.sortingOrder = canvas->sortingOrder;
    hits.push_back(r);
  }
  // Higher depth is drawn later and so comes first; equal depths keep their draw order.
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastResult& a, const RaycastResult& b) { return a.depth > b.depth; });
  results.insert(results.end(), hits.begin(), hits.end());
}

void GraphicRaycaster::OnEnable() { EventSystem::Current().Register(this); }
void GraphicRaycaster::OnDisable() {
  if (auto* es = EventSystem::current()) es->Unregister(this);
}

EventSystem::EventSystem() {
  // The hook captures this, so the destructor has to remove it before the object goes away.
  hook_ = Engine::Current().AddHook(FrameStage::PreUpdate, [this] { Process(); });
}
EventSystem::~EventSystem() {
  // The engine may no longer be current at shutdown, in which case there is no hook left to reach.
  if (auto* e = Engine::TryCurrent()) e->RemoveHook(hook_);
}

EventSystem* EventSystem::current() {
  auto* e = Engine::TryCurrent();
  return e ? e->FindService<EventSystem>() : nullptr;
}
EventSystem& EventSystem::Current() { return Engine::Current().Service<EventSystem>(); }

void EventSystem::Register(GraphicRaycaster* r) {
  // A raycaster registered twice would report each of its hits twice, so duplicates are ignored.
  if (std::find(raycasters_.begin(), raycasters_.end(), r) == raycasters_.end()) raycasters_.push_back(r);
}
void EventSystem::Unregister(GraphicRaycaster* r) { std::erase(raycasters_, r); }

void EventSystem::RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) {
  results.clear();
  // Sorting a copy leaves the registration order intact, which decides ties between equal sorting
  // orders.
  auto ordered = raycasters_;
  // Canvases drawn last are hit first.
  std::stable_sort(ordered.begin(), ordered.end(), [](GraphicRaycaster* a, GraphicRaycaster* b) {
    auto* ca = a->GetComponent<Canvas>();
    auto* cb = b->GetComponent<Canvas>();
    return (ca ? ca->sortingOrder : 0) > (cb ? cb->sortingOrder : 0);
  });
  for (GraphicRaycaster* r : ordered) {
    if (r->isActiveAndEnabled()) r->Raycast(data, results);
  }
  // Canvases of one sorting order draw in registration order, which the raycasters' own order
  // need not follow; the graphics' depths are the drawing order across all canvases.
  std::stable_sort(results.begin(), results.end(), [](const RaycastResult& a, const RaycastResult& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    return a.depth > b.depth;
  });
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  // Uses find so that asking about an unknown id adds no record; a lifted finger's record is
  // erased, so its id answers false.
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && it->second.pointerEnter != nullptr;
}

// Moves the hover from the old object to the new one, either of which may be null. Going from
// button A to button B in the same panel, the common ancestor is the panel: A exits, B enters and
// the panel hears nothing. Exits run from the innermost object outwards, enters from the outermost
// inwards.
void EventSystem::HandleEnterExit(PointerEventData& data, GameObject* newEnter) {
  if (newEnter == data.pointerEnter) return;
  // The deepest common ancestor keeps its hover; everything below it on the old side exits.
  GameObject* common = nullptr;
  for (GameObject* a = data.pointerEnter; a && !common; a = Parent(a)) {
    for (GameObject* b = newEnter; b; b = Parent(b)) {
      if (a == b) {
        common = a;
        break;
      }
    }
  }
  for (GameObject* o = data.pointerEnter; o && o != common; o = Parent(o)) {
    ExecuteEvents::Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    std::erase(data.hovered, o);
  }
  // Exit handlers still see the old pointerEnter, while enter handlers below see the new one.
  data.pointerEnter = newEnter;
  std::vector<GameObject*> entering;
  for (GameObject* o = newEnter; o && o != common; o = Parent(o)) entering.push_back(o);
  for (auto it = entering.rbegin(); it != entering.rend(); ++it) {
    ExecuteEvents::Execute<IPointerEnterHandler>(*it, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
    data.hovered.push_back(*it);
  }
}

// Runs one pointer through one frame. A press and a release may both be set, as for a quick tap;
// the press block then runs first and the drag block is skipped.
void EventSystem::ProcessPointer(PointerEventData& data, bool pressed, bool released, bool isTouch) {
  DropDestroyed(data);
  RaycastAll(data, results_);
  // Copied out because results_ is shared by all pointers and refilled for the next one. With no
  // hit the target is null, which the ExecuteEvents helpers accept.
  data.pointerCurrentRaycast = results_.empty() ? RaycastResult{} : results_.front();
  GameObject* target = data.pointerCurrentRaycast.gameObject;
  // The mouse hovers before it presses, so an element hears enter before down.
  if (!isTouch) HandleEnterExit(data, target);

  if (pressed) {
    data.eligibleForClick = true;
    data.delta = Vector2(0);
    data.dragging = false;
    // Reset on each press before the potential-drag call below, so a handler that turns the
    // threshold off there does so for this press only.
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    // A touch changes its hover only here and when it lifts, not while it slides.
    if (isTouch) HandleEnterExit(data, target);
    GameObject* press = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        target, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // An element that handles clicks but not presses still has to be remembered as pressed, or its
    // click could not match on release.
    if (!press) press = ExecuteEvents::GetEventHandler<IPointerClickHandler>(target);
    float now = Time::unscaledTime();
    if (press && press == data.pointerPress && now - data.clickTime < 0.3f) ++data.clickCount;
    else data.clickCount = 1;
    data.clickTime = now;
    data.pointerPress = press;
    data.rawPointerPress = target;
    // Looked up separately from the press: for a button inside a draggable list, the button takes
    // the press and the list takes the drag.
    data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(target);
    if (data.pointerDrag) {
      ExecuteEvents::Execute<IInitializePotentialDragHandler>(
          data.pointerDrag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
    }
  }

  // Drags: begin past the threshold, then follow every move while pressed.
  bool held = data.rawPointerPress != nullptr || data.pointerPress != nullptr || data.pointerDrag != nullptr;
  if (!pressed && held && data.pointerDrag) {
    if (!data.dragging) {
      // Measured in a straight line from the press point. With a threshold of 10, a press at (100,
      // 100) and a pointer at (106, 108) give exactly 10, which begins the drag.
      float moved = Distance(data.pressPosition, data.position);
      if (!data.useDragThreshold || moved >= static_cast<float>(pixelDragThreshold)) {
        ExecuteEvents::Execute<IBeginDragHandler>(data.pointerDrag,
                                                  [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        data.dragging = true;
        // A drag is never a tap, even when the dragged element is the pressed one.
        data.eligibleForClick = false;
      }
    }
    if (data.dragging && data.IsPointerMoving()) {
      // A drag takes over the press: the pressed element hears its release now and no click.
      if (data.pointerPress && data.pointerPress != data.pointerDrag) {
        // Clearing pointerPress afterwards keeps the release block from sending a second up. When
        // the pressed object is also the dragged one, its up waits for the real release.
        ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
      }
      ExecuteEvents::Execute<IDragHandler>(data.pointerDrag, [&](IDragHandler& h) { h.OnDrag(data); });
    }
  }

  if (released) {
    ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // A click needs the click handler under the release point to be the very object that was
    // pressed, so sliding off a button before letting go cancels it.
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(target);
    if (data.pointerPress && data.pointerPress == clickHandler && data.eligibleForClick) {
      ExecuteEvents::Execute<IPointerClickHandler>(data.pointerPress,
                                                   [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    } else if (data.pointerDrag && data.dragging) {
      // The drop is delivered before the end of the drag, while pointerDrag still names the
      // dragged object for the receiver to read.
      ExecuteEvents::ExecuteHierarchy<IDropHandler>(target, [&](IDropHandler& h) { h.OnDrop(data); });
    }
    if (data.pointerDrag && data.dragging) {
      ExecuteEvents::Execute<IEndDragHandler>(data.pointerDrag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    data.pointerDrag = nullptr;
    data.dragging = false;
    // A lifted finger hovers nothing.
    if (isTouch) HandleEnterExit(data, nullptr);
  }
}

void EventSystem::Process() {
  if (!enabled) return;
  if (auto* ui = UISystem::TryCurrent()) {
    // Layout and draw order come first so that hit tests use this frame's rectangles.
    ui->UpdateLayout();
    ui->BuildDrawOrder();
  }
  int touches = Input::touchCount();
  // The mouse is read only when no finger is down or still recorded, so a touch is not handled a
  // second time as a mouse.
  if (touches == 0 && fingerToPointer_.empty()) {
    PointerEventData& d = pointers_[-1];
    Vector2 pos = Vector2(Input::mousePosition());
    d.pointerId = -1;
    d.delta = pos - d.position;
    d.position = pos;
    d.scrollDelta = Input::mouseScrollDelta();
    ProcessPointer(d, Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0), false);
    return;
  }
  for (int i = 0; i < touches; ++i) {
    Touch t = Input::GetTouch(i);
    auto it = fingerToPointer_.find(t.fingerId);
    const bool known = it != fingerToPointer_.end();
    if (!known) {
      // The lowest free id, so the first finger down is pointer 0.
      int id = 0;
      // With finger 7 as pointer 0 and finger 9 as pointer 1, lifting 7 frees id 0, and the next
      // new finger takes it.
      while (std::any_of(fingerToPointer_.begin(), fingerToPointer_.end(), [&](const auto& e) { return e.second == id; })) {
        ++id;
      }
      it = fingerToPointer_.emplace(t.fingerId, id).first;
    }
    PointerEventData& d = pointers_[it->second];
    d.pointerId = it->second;
    bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    // A finger first seen already lifted went down and up within one frame: still a tap.
    bool began = t.phase == TouchPhase::Began || (t.phase == TouchPhase::Ended && !known);
    // A new record has no earlier position to subtract, so the first delta is zero rather than a
    // jump across the screen.
    d.delta = began ? Vector2(0) : t.position - d.position;
    d.position = t.position;
    ProcessPointer(d, began, ended, true);
    if (ended) {
      // The pointer record goes first, because its id is read through the map entry erased next.
      pointers_.erase(it->second);
      fingerToPointer_.erase(it);
    }
  }
  // Fingers that vanished without an end (focus lost).
  std::erase_if(fingerToPointer_, [&](const auto& entry) {
    for (int i = 0; i < touches; ++i) {
      if (Input::GetTouch(i).fingerId == entry.first) return false;
    }
    pointers_.erase(entry.second);
    return true;
  });
}

}  // namespace engine
