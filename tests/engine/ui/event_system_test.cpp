#include "engine/ui/event_system.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/input/input.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/selectable.h"
#include "ui_fixture.h"

using namespace engine;
using engine::testing_ui::UITest;

namespace {

// Logs every event it receives as "<object>.<event>".
struct Probe : Behaviour,
               IPointerEnterHandler,
               IPointerExitHandler,
               IPointerDownHandler,
               IPointerUpHandler,
               IPointerClickHandler,
               IBeginDragHandler,
               IDragHandler,
               IEndDragHandler {
  explicit Probe(std::vector<std::string>* l) : log(l) {}
  std::vector<std::string>* log;
  void Add(const char* e) { log->push_back(gameObject().name + "." + e); }
  void OnPointerEnter(PointerEventData&) override { Add("enter"); }
  void OnPointerExit(PointerEventData&) override { Add("exit"); }
  void OnPointerDown(PointerEventData&) override { Add("down"); }
  void OnPointerUp(PointerEventData&) override { Add("up"); }
  void OnPointerClick(PointerEventData&) override { Add("click"); }
  void OnBeginDrag(PointerEventData&) override { Add("begindrag"); }
  void OnDrag(PointerEventData&) override { Add("drag"); }
  void OnEndDrag(PointerEventData&) override { Add("enddrag"); }
};

class EventSystemTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    left = Box("Left", 100, 100, 200, 200);
    right = Box("Right", 500, 100, 200, 200);
    left->AddComponent<Probe>(&log);
    right->AddComponent<Probe>(&log);
  }
  void Mouse(Vector2 p, int button = -1) {
    Input::InjectPointerPosition(p);
    if (button >= 0) Input::InjectMouseButton(0, button == 1);
    runner.Frame();
  }
  std::vector<std::string> Take() { return std::exchange(log, {}); }
  std::vector<std::string> log;
  GameObject* left = nullptr;
  GameObject* right = nullptr;
};

TEST_F(EventSystemTest, ClickNeedsPressAndReleaseOnTheSameElement) {
  Mouse({150, 150});
  Mouse({150, 150}, 1);
  Mouse({150, 150}, 0);
  EXPECT_EQ(Take(), (std::vector<std::string>{"Left.enter", "Left.down", "Left.up", "Left.click"}));

  // Pressed on Left, released on Right: Left hears its release, nobody clicks; the probes also
  // drag, so moving past the threshold turns the press into a drag.
  Mouse({150, 150}, 1);
  Mouse({600, 150});
  Mouse({600, 150}, 0);
  EXPECT_EQ(Take(), (std::vector<std::string>{"Left.down", "Left.exit", "Right.enter", "Left.begindrag",
                                              "Left.drag", "Left.up", "Left.enddrag"}));
}

TEST_F(EventSystemTest, DragBeginsOnlyPastTheThreshold) {
  Mouse({150, 150}, 1);
  Mouse({155, 155});  // about 7 px: still a press
  EXPECT_EQ(Take(), (std::vector<std::string>{"Left.enter", "Left.down"}));
  Mouse({162, 150});  // 12 px from the press
  Mouse({170, 150});
  Mouse({170, 150}, 0);
  EXPECT_EQ(Take(), (std::vector<std::string>{"Left.begindrag", "Left.drag", "Left.drag", "Left.up", "Left.enddrag"}));
}

TEST_F(EventSystemTest, TopmostElementTakesTheHitAndEventsBubbleToParents) {
  GameObject* cover = Box("Cover", 120, 120, 50, 50);  // later sibling: drawn over Left
  GameObject* child = Box("Child", 0, 0, 20, 20, &right->transform());
  Mouse({130, 130}, 1);
  Mouse({130, 130}, 0);
  EXPECT_TRUE(Take().empty()) << "the cover has no handlers and blocks Left";
  cover->GetComponent<Image>()->raycastTarget = false;
  Mouse({130, 130}, 1);
  Mouse({130, 130}, 0);
  EXPECT_EQ(Take(), (std::vector<std::string>{"Left.enter", "Left.down", "Left.up", "Left.click"}));
  // The child has no handlers of its own: Right, its parent, gets them.
  Mouse({505, 105}, 1);
  Mouse({505, 105}, 0);
  EXPECT_EQ(Take(), (std::vector<std::string>{"Left.exit", "Right.enter", "Right.down", "Right.up", "Right.click"}));
  (void)child;
}

TEST_F(EventSystemTest, SecondTouchHitsNothing) {
  Input::InjectTouch(11, TouchPhase::Began, {150, 150});
  runner.Frame();
  Input::InjectTouch(12, TouchPhase::Began, {600, 150});
  runner.Frame();
  Input::InjectTouch(12, TouchPhase::Ended, {600, 150});
  runner.Frame();
  Input::InjectTouch(11, TouchPhase::Ended, {150, 150});
  runner.Frame();
  EXPECT_EQ(Take(), (std::vector<std::string>{"Left.enter", "Left.down", "Left.up", "Left.click", "Left.exit"}));
}

TEST_F(EventSystemTest, TapThatBeganAndEndedWithinOneFrameStillClicks) {
  // A slow frame can hold both the finger going down and lifting.
  Input::InjectTouch(11, TouchPhase::Began, {150, 150});
  Input::InjectTouch(11, TouchPhase::Ended, {150, 150});
  runner.Frame();
  EXPECT_EQ(Take(), (std::vector<std::string>{"Left.enter", "Left.down", "Left.up", "Left.click", "Left.exit"}));
}

TEST_F(EventSystemTest, LaterCanvasOfTheSameSortingOrderIsHitFirst) {
  // Drawn after the first canvas, so it lies on top and must take the hit.
  GameObject* overlay = GameObject::Create("Overlay");
  overlay->AddComponent<Canvas>();
  overlay->AddComponent<GraphicRaycaster>();
  Box("Cover", 0, 0, 1280, 720, &overlay->transform())->AddComponent<Probe>(&log);
  Mouse({150, 150}, 1);
  Mouse({150, 150}, 0);
  EXPECT_EQ(Take(), (std::vector<std::string>{"Cover.enter", "Cover.down", "Cover.up", "Cover.click"}));
}

// Adds components to its own object when clicked, which grows the component list mid-dispatch.
struct GrowOnClick : Behaviour, IPointerClickHandler {
  void OnPointerClick(PointerEventData&) override {
    for (int i = 0; i < 64; ++i) gameObject().AddComponent<GrowOnClick>();
  }
};

TEST_F(EventSystemTest, HandlerAddingComponentsDoesNotDisturbTheDispatch) {
  // Left already has its Probe; the grower comes after it, so a second probe after the grower
  // shows whether the dispatch survives the list growing.
  left->AddComponent<GrowOnClick>();
  left->AddComponent<Probe>(&log);
  Mouse({150, 150}, 1);
  Mouse({150, 150}, 0);
  auto events = Take();
  EXPECT_EQ(std::count(events.begin(), events.end(), "Left.click"), 2) << "each probe hears the click once";
  EXPECT_EQ(left->GetComponents<GrowOnClick>().size(), 65u) << "components added during the click do not hear it";
}

TEST_F(EventSystemTest, ButtonsClickOnlyWhenInteractable) {
  auto* button = left->AddComponent<Button>();
  int clicks = 0;
  auto sub = button->onClick.Subscribe([&] { ++clicks; });
  auto click = [&] {
    Mouse({150, 150}, 1);
    Mouse({150, 150}, 0);
  };
  click();
  EXPECT_EQ(clicks, 1);
  button->interactable = false;
  click();
  EXPECT_EQ(clicks, 1);
  button->interactable = true;
  auto* group = canvasObject->AddComponent<CanvasGroup>();
  group->interactable = false;
  click();
  EXPECT_EQ(clicks, 1);
  group->interactable = true;
  group->blocksRaycasts = false;
  click();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(EventSystem::Current().IsPointerOverGameObject());
  group->blocksRaycasts = true;
  click();
  EXPECT_EQ(clicks, 2);
  EXPECT_TRUE(EventSystem::Current().IsPointerOverGameObject());
}

TEST_F(EventSystemTest, SliderFollowsThePointerAlongItsTrack) {
  GameObject* track = Box("Track", 100, 400, 400, 20);
  GameObject* handle = Box("Handle", 0, 0, 20, 20, &track->transform());
  auto* slider = track->AddComponent<Slider>();
  slider->handleRect = handle->GetComponent<RectTransform>();
  slider->minValue = 0;
  slider->maxValue = 10;
  slider->wholeNumbers = true;
  std::vector<float> changes;
  auto sub = slider->onValueChanged.Subscribe([&](float v) { changes.push_back(v); });
  Mouse({200, 410}, 1);  // a quarter along
  Mouse({400, 410});     // three quarters
  Mouse({900, 410});     // beyond the end clamps
  Mouse({900, 410}, 0);
  EXPECT_EQ(changes, (std::vector<float>{3, 8, 10})) << "2.5 rounds to 3, 7.5 to 8";
  slider->SetValue(10);
  EXPECT_EQ(changes.size(), 3u) << "no event without a change";
}

}  // namespace
