#pragma once
// A host scene for the economy's screens: a 1280x720 canvas over a headless engine, a guest
// signed in to a fresh local game service running in this process, and helpers to tap the UI
// and wait for service calls.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/task.h"
#include "online/backend_delegates.h"

namespace engine {
class Canvas;
class GameObject;
}  // namespace engine
namespace golf::service {
class ManualClock;
class Service;
}  // namespace golf::service

namespace golf::testing {

// Removed last, once the service has closed its database.
struct TempDir {
  TempDir();
  ~TempDir();
  std::filesystem::path path;
};

class ScreenTest : public ::testing::Test {
 protected:
  // The service's clock starts at `startTime` (unix seconds).
  explicit ScreenTest(std::int64_t startTime = 1700000000);
  ~ScreenTest() override;

  // Every dialog is acknowledged at once and recorded.
  BackendDelegates Callbacks();
  void LoginOrFail();

  template <class T>
  T Await(engine::Task<T> task) {
    EXPECT_TRUE(runner.RunUntil([&] { return task.IsCompleted(); }, 600000)) << "the task did not complete";
    if constexpr (std::is_void_v<T>) {
      task.Result();
    } else {
      return task.Result();
    }
  }
  // Runs frames until the condition holds, while the service answers from its own threads.
  bool RunUntil(const std::function<bool()>& condition) { return runner.RunUntil(condition, 600000); }

  // A tap on the middle of the object's rectangle, through the event system.
  void Tap(engine::GameObject& target);
  void ExpectNoDialogs() const;

  TempDir temp;
  std::shared_ptr<golf::service::ManualClock> clock;
  std::unique_ptr<golf::service::Service> service;
  // Destroyed before the service, so the client's connections close first.
  engine::HeadlessRunner runner;
  engine::GameObject* canvasObject = nullptr;
  engine::Canvas* canvas = nullptr;
  std::vector<std::string> messages, errors;
};

}  // namespace golf::testing
