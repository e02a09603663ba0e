#pragma once
// What the cameras need from the shot input: whether the pointer is over the aiming surface,
// whether a shot is being aimed, and when aiming switches. The shot input implements it.
#include "engine/core/event.h"

namespace golf {

class CameraAimInput {
 public:
  virtual bool CursorOverBall() const = 0;
  virtual bool NowDragging() const = 0;
  virtual engine::Event<bool>& BallDragChanged() = 0;

 protected:
  ~CameraAimInput() = default;
};

}  // namespace golf
