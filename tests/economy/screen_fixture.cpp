/*
 * Builds the scene and the input path that screen tests share. The constructor starts the local
 * service and creates the canvas, a derived test then signs in through LoginOrFail, and Tap drives
 * the UI with injected pointer events instead of calling handlers. Dialogs raised on the way end
 * up in two lists, messages and errors, which the checks read afterwards.
 */
#include "tests/economy/screen_fixture.h"

#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_popup.h"
#include "online/backend.h"

namespace golf::testing {

ScreenTest::ScreenTest(std::int64_t startTime)
    : LocalServiceTest({.startTime = startTime, .catalogue = R"({"Balls":["Speed","Heavy"]})", .awaitFrames = 600000}) {
  engine::Screen::SetResolution(1280, 720);
  canvasObject = engine::GameObject::Create("Canvas");
  canvas = canvasObject->AddComponent<engine::Canvas>();
  auto* scaler = canvasObject->AddComponent<engine::CanvasScaler>();
  // Equal to the screen resolution set above, so canvas units and pixels coincide and Tap can use
  // a rectangle's centre as the pointer position.
  scaler->referenceResolution = {1280, 720};
  canvasObject->AddComponent<engine::GraphicRaycaster>();
  // Popups are placed under this canvas, so it has to be set before a test shows one.
  engine::UIPopup::SetPopupCanvas(&canvasObject->transform());
}

BackendDelegates ScreenTest::Callbacks() {
  return BackendDelegates([](std::string) -> engine::Task<bool> { co_return true; },
                          [this](std::string m) -> engine::Task<void> {
                            messages.push_back(m);
                            co_return;
                          },
                          [this](std::optional<std::string> m) -> engine::Task<void> {
                            // Desyncs and errors are kept apart from plain messages: LoginOrFail
                            // tolerates a message, ExpectNoDialogs does not.
                            errors.push_back(m.value_or("desync"));
                            co_return;
                          },
                          [this](std::string m, std::string) -> engine::Task<void> {
                            errors.push_back(m);
                            co_return;
                          },
                          [this](std::string m) -> engine::Task<void> {
                            messages.push_back(m);
                            co_return;
                          });
}

void ScreenTest::LoginOrFail() {
  ASSERT_TRUE(Await(Backend::Login(Callbacks())));
  ASSERT_TRUE(errors.empty()) << errors.front();
}

void ScreenTest::Tap(engine::GameObject& target) {
  // Lays the canvases out first; after a change in the same frame the rectangle could still be the
  // old one.
  engine::Canvas::ForceUpdateCanvases();
  auto* rect = target.GetComponent<engine::RectTransform>();
  ASSERT_NE(rect, nullptr) << target.name << " has no rectangle";
  const engine::Vector2 point = rect->worldRect().center();
  engine::Input::InjectPointerPosition(point);
  // Move, press and release each get a frame of their own, so the event system sees them as
  // separate steps and makes a click of them.
  runner.Frame();
  engine::Input::InjectMouseButton(0, true);
  runner.Frame();
  engine::Input::InjectMouseButton(0, false);
  runner.Frame();
}

void ScreenTest::ExpectNoDialogs() const {
  EXPECT_TRUE(messages.empty()) << messages.front();
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace golf::testing
