/*
 * Injects mouse, key and touch events by hand and checks what the polling side of Input reports
 * frame by frame. Injected events wait until runner.Frame() runs the input stage, so the tests
 * inject first, advance one frame and then read. Within a test, later blocks build on the buttons
 * and touches that earlier blocks left behind.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/input/input.h"

using namespace engine;

TEST(InputTest, ButtonEdgesLastOneFrameAndDeltasFollowThePointer) {
  HeadlessRunner runner;
  Input::InjectPointerPosition({100, 50});
  runner.Frame();
  Input::InjectMouseButton(0, true);
  // The last frame left the pointer at (100, 50), so the delta will be (110 - 100, 40 - 50) = (10,
  // -10).
  Input::InjectPointerPosition({110, 40});
  EXPECT_FALSE(Input::GetMouseButton(0)) << "injected events apply at the next input stage";
  runner.Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::anyKey());
  EXPECT_TRUE(Input::anyKeyDown());
  EXPECT_EQ(Input::mousePositionDelta(), Vector2(10, -10));
  // Nothing new is injected, so the edge and the delta must clear while the held state stays.
  runner.Frame();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePositionDelta(), Vector2(0, 0));
  Input::InjectMouseButton(0, false);
  runner.Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::anyKey());
  // A press and release inside one frame still shows both edges.
  Input::InjectKey(KeyCode::T, true);
  Input::InjectKey(KeyCode::T, false);
  runner.Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::T));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::T));
  EXPECT_FALSE(Input::GetKey(KeyCode::T));
}

TEST(InputTest, FirstTouchDrivesThePointerAndMultiTouchSwitchFiltersOthers) {
  HeadlessRunner runner;
  Input::SetMultiTouchEnabled(false);
  Input::InjectTouch(7, TouchPhase::Began, {10, 10});
  Input::InjectTouch(8, TouchPhase::Began, {500, 500});
  runner.Frame();
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Vector2(Input::mousePosition()), Vector2(10, 10));
  // Finger 8 was filtered when it began; its move is queued first to show that it cannot steer the
  // pointer either.
  Input::InjectTouch(8, TouchPhase::Moved, {520, 520});
  Input::InjectTouch(7, TouchPhase::Moved, {20, 30});
  runner.Frame();
  EXPECT_EQ(Vector2(Input::mousePosition()), Vector2(20, 30));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, 20));
  Input::InjectTouch(7, TouchPhase::Ended, {20, 30});
  runner.Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  // An ended touch stays listed for one frame, so that pollers can see its phase, and is gone in
  // the next.
  runner.Frame();
  EXPECT_EQ(Input::touchCount(), 0);

  Input::SetMultiTouchEnabled(true);
  Input::InjectTouch(1, TouchPhase::Began, {1, 1});
  Input::InjectTouch(2, TouchPhase::Began, {2, 2});
  runner.Frame();
  EXPECT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Vector2(Input::mousePosition()), Vector2(1, 1)) << "the pointer stays the first finger";
}
