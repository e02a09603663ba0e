#pragma once
// Pointer and key input of the running engine. One pointer: the mouse, or the first touch on a
// touch screen; positions are screen pixels from the bottom-left corner. Per-frame edges (down,
// up) hold for the frame after the events arrived. Backends and tests feed events through the
// same injection calls; the state advances in the frame's input stage.
#include <vector>

#include "engine/core/math.h"
#include "engine/input/key_code.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position{0};
  Vector2 deltaPosition{0};
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  static Vector3 mousePosition();
  // Pointer movement since the previous frame, in pixels.
  static Vector2 mousePositionDelta();
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector2 mouseScrollDelta();

  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  // Any key or mouse button held / went down this frame.
  static bool anyKey();
  static bool anyKeyDown();

  static int touchCount();
  static Touch GetTouch(int index);
  static bool touchSupported();
  // When off, only the first touch is reported and further fingers are ignored.
  static bool multiTouchEnabled();
  static void SetMultiTouchEnabled(bool enabled);

  // Injection, for backends and tests; takes effect at the next input stage.
  static void InjectPointerPosition(const Vector2& position);
  static void InjectMouseButton(int button, bool pressed);
  static void InjectScroll(const Vector2& delta);
  static void InjectKey(KeyCode key, bool pressed);
  // A touch event: a finger going down, moving or lifting. The first finger also drives the
  // pointer (position and button 0), so touch and mouse read the same.
  static void InjectTouch(int fingerId, TouchPhase phase, const Vector2& position);
  // Releases everything that is held (focus lost).
  static void ResetInputAxes();
};

}  // namespace engine
