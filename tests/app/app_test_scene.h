#pragma once
// A headless engine with a 1280x720 canvas that the popups are built under, a memory key-value
// store and the game's two small popups registered; URLs are recorded, not opened.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/task.h"

namespace engine {
class Canvas;
class GameObject;
}  // namespace engine

namespace golf::testing {

class AppTest : public ::testing::Test {
 protected:
  AppTest();
  ~AppTest() override;

  // Frames until the task completes; fails the test when it does not.
  template <class T>
  T Await(engine::Task<T> task, int maxFrames = 6000) {
    EXPECT_TRUE(runner.RunUntil([&] { return task.IsCompleted(); }, maxFrames)) << "the task did not complete";
    if constexpr (std::is_void_v<T>) {
      task.Result();
    } else {
      return task.Result();
    }
  }

  engine::HeadlessRunner runner;
  engine::GameObject* canvasObject = nullptr;
  engine::Canvas* canvas = nullptr;
  size_t urlsOpenedBefore = 0;
};

}  // namespace golf::testing
