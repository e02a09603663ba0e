#pragma once
// A host scene for the economy's screens: a 1280x720 canvas over a headless engine, a guest
// signed in to a fresh local game service running in this process, and helpers to tap the UI
// and wait for service calls.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "online/backend_delegates.h"
#include "tests/support/local_service_fixture.h"

namespace engine {
class Canvas;
class GameObject;
}  // namespace engine

namespace golf::testing {

class ScreenTest : public LocalServiceTest {
 protected:
  // The service's clock starts at `startTime` (unix seconds).
  explicit ScreenTest(std::int64_t startTime = 1700000000);

  // Every dialog is acknowledged at once and recorded.
  BackendDelegates Callbacks();
  void LoginOrFail();

  // Runs frames until the condition holds, while the service answers from its own threads.
  bool RunUntil(const std::function<bool()>& condition) { return runner.RunUntil(condition, awaitFrames); }

  // A tap on the middle of the object's rectangle, through the event system.
  void Tap(engine::GameObject& target);
  void ExpectNoDialogs() const;

  engine::GameObject* canvasObject = nullptr;
  engine::Canvas* canvas = nullptr;
  std::vector<std::string> messages, errors;
};

}  // namespace golf::testing
