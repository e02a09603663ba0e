/*
 * Turns injected input events into per-frame state that game code can poll. The Inject functions
 * only queue events; once per frame the Input stage hook runs Advance, which clears the previous
 * frame's changes and applies the queue in order. Polled values thus stay the same between two
 * Advance calls, apart from the multi-touch setting, which changes at once. The primary finger
 * also drives the pointer and mouse button 0, so mouse code works with touch.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <set>
#include <variant>

#include "engine/core/engine.h"

namespace engine {
namespace {

struct PointerMove { Vector2 position; };
struct ButtonEvent { int button; bool pressed; };
struct ScrollEvent { Vector2 delta; };
struct KeyEvent { KeyCode key; bool pressed; };
struct TouchEvent { int fingerId; TouchPhase phase; Vector2 position; };
struct ResetEvent {};
using InputEvent = std::variant<PointerMove, ButtonEvent, ScrollEvent, KeyEvent, TouchEvent, ResetEvent>;

class InputState : public EngineService {
 public:
  InputState() {
    Engine::Current().AddHook(FrameStage::Input, [this] { Advance(); });
  }

  void Push(InputEvent e) { pending.push_back(std::move(e)); }

  void Advance() {
    buttonsDown.clear();
    buttonsUp.clear();
    keysDown.clear();
    keysUp.clear();
    scroll = Vector2(0);
    // A finished touch stays readable for one frame with its final phase and is removed here on
    // the next.
    std::erase_if(touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : touches) {
      // Surviving touches count as still unless an event below says otherwise.
      t.phase = TouchPhase::Stationary;
      t.deltaPosition = Vector2(0);
    }
    Vector2 before = pointer;
    // The queue is moved out before it is walked, so an event pushed meanwhile would wait for the
    // next frame.
    auto events = std::move(pending);
    pending.clear();
    for (auto& e : events) std::visit([this](auto& ev) { Apply(ev); }, e);
    // Net movement over the frame: 10 to 30 and back to 15 gives 5.
    pointerDelta = pointer - before;
  }

  void Apply(const PointerMove& e) { pointer = e.position; }
  void Apply(const ButtonEvent& e) {
    if (e.pressed) {
      // Only a real change counts, so a repeated press gives no second down. A press and release
      // within one frame leave the button in both buttonsDown and buttonsUp, but not held.
      if (buttons.insert(e.button).second) buttonsDown.insert(e.button);
    } else if (buttons.erase(e.button) > 0) {
      buttonsUp.insert(e.button);
    }
  }
  void Apply(const ScrollEvent& e) { scroll += e.delta; }
  void Apply(const KeyEvent& e) {
    if (e.pressed) {
      if (keys.insert(e.key).second) keysDown.insert(e.key);
    } else if (keys.erase(e.key) > 0) {
      keysUp.insert(e.key);
    }
  }
  // Began adds a touch; other phases update the touch with that finger ID and are ignored if there
  // is none.
  void Apply(const TouchEvent& e) {
    auto it = std::find_if(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == e.fingerId; });
    if (e.phase == TouchPhase::Began) {
      if (it != touches.end()) return;
      // When the primary finger has lifted while others remain, the next new finger becomes
      // primary.
      bool first = touches.empty() || (primaryFinger < 0);
      // With multi-touch off a further finger is never stored, so its later moves and its end are
      // ignored too.
      if (!first && !multiTouch) return;
      Touch t;
      t.fingerId = e.fingerId;
      t.position = e.position;
      t.phase = TouchPhase::Began;
      touches.push_back(t);
      if (first) {
        primaryFinger = e.fingerId;
        Apply(PointerMove{e.position});
        Apply(ButtonEvent{0, true});
      }
      return;
    }
    if (it == touches.end()) return;
    // Adds up over the frame: x going 10, 13, 15 gives a delta of 5.
    it->deltaPosition += e.position - it->position;
    it->position = e.position;
    if (e.phase == TouchPhase::Moved) {
      // Began is kept for the whole frame, so a finger that lands and moves at once is still seen
      // as new.
      if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
    } else if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled) {
      // An end does replace Began: a tap within one frame shows only its final phase, though
      // button 0 still reports both down and up.
      it->phase = e.phase;
    }
    if (e.fingerId == primaryFinger) {
      // The pointer moves first, so the release is seen at the finger's last position.
      Apply(PointerMove{e.position});
      if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled) {
        Apply(ButtonEvent{0, false});
        primaryFinger = -1;
      }
    }
  }
  // Releases everything held and reports it as up this frame; the cancelled touches go at the next
  // Advance.
  void Apply(const ResetEvent&) {
    for (int b : buttons) buttonsUp.insert(b);
    for (KeyCode k : keys) keysUp.insert(k);
    buttons.clear();
    keys.clear();
    for (auto& t : touches) t.phase = TouchPhase::Canceled;
    primaryFinger = -1;
  }

  std::vector<InputEvent> pending;
  Vector2 pointer{0};
  Vector2 pointerDelta{0};
  Vector2 scroll{0};
  std::set<int> buttons, buttonsDown, buttonsUp;
  std::set<KeyCode> keys, keysDown, keysUp;
  std::vector<Touch> touches;
  int primaryFinger = -1;
  bool multiTouch = true;
};

// Null when no engine is current; the readers then return neutral values and the setters do
// nothing.
InputState* State() {
  auto* e = Engine::TryCurrent();
  return e ? &e->Service<InputState>() : nullptr;
}

}  // namespace

Vector3 Input::mousePosition() {
  auto* s = State();
  return s ? Vector3(s->pointer, 0.0f) : Vector3(0);
}
Vector2 Input::mousePositionDelta() {
  auto* s = State();
  return s ? s->pointerDelta : Vector2(0);
}
bool Input::GetMouseButton(int b) {
  auto* s = State();
  return s && s->buttons.contains(b);
}
bool Input::GetMouseButtonDown(int b) {
  auto* s = State();
  return s && s->buttonsDown.contains(b);
}
bool Input::GetMouseButtonUp(int b) {
  auto* s = State();
  return s && s->buttonsUp.contains(b);
}
Vector2 Input::mouseScrollDelta() {
  auto* s = State();
  return s ? s->scroll : Vector2(0);
}
bool Input::GetKey(KeyCode k) {
  auto* s = State();
  return s && s->keys.contains(k);
}
bool Input::GetKeyDown(KeyCode k) {
  auto* s = State();
  return s && s->keysDown.contains(k);
}
bool Input::GetKeyUp(KeyCode k) {
  auto* s = State();
  return s && s->keysUp.contains(k);
}
bool Input::anyKey() {
  auto* s = State();
  // Mouse buttons count as keys here, and so does a primary touch through button 0.
  return s && (!s->keys.empty() || !s->buttons.empty());
}
bool Input::anyKeyDown() {
  auto* s = State();
  return s && (!s->keysDown.empty() || !s->buttonsDown.empty());
}
int Input::touchCount() {
  auto* s = State();
  return s ? static_cast<int>(s->touches.size()) : 0;
}
Touch Input::GetTouch(int index) {
  auto* s = State();
  if (!s || index < 0 || index >= static_cast<int>(s->touches.size())) return Touch{};
  // Indices shift when an earlier touch is removed; follow a finger by its fingerId.
  return s->touches[static_cast<size_t>(index)];
}
bool Input::touchSupported() { return true; }
bool Input::multiTouchEnabled() {
  auto* s = State();
  return s ? s->multiTouch : true;
}
void Input::SetMultiTouchEnabled(bool enabled) {
  if (auto* s = State()) s->multiTouch = enabled;
}

void Input::InjectPointerPosition(const Vector2& p) {
  if (auto* s = State()) s->Push(PointerMove{p});
}
void Input::InjectMouseButton(int button, bool pressed) {
  if (auto* s = State()) s->Push(ButtonEvent{button, pressed});
}
void Input::InjectScroll(const Vector2& d) {
  if (auto* s = State()) s->Push(ScrollEvent{d});
}
void Input::InjectKey(KeyCode key, bool pressed) {
  if (auto* s = State()) s->Push(KeyEvent{key, pressed});
}
void Input::InjectTouch(int fingerId, TouchPhase phase, const Vector2& p) {
  if (auto* s = State()) s->Push(TouchEvent{fingerId, phase, p});
}
void Input::ResetInputAxes() {
  // Queued like other input, so it takes effect at the next Advance and leaves events injected
  // after it intact.
  if (auto* s = State()) s->Push(ResetEvent{});
}

}  // namespace engine
