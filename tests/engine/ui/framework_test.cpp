/*
 * Drives popups, node navigation, a snapping carousel, looping buttons and scene loading through
 * simulated frames and input. Most tests build objects under the fixture's canvas, step the runner
 * by frames or seconds, and then compare the state and the events collected by subscribed
 * callbacks. Animated results are read only after such steps, so the durations given in the code
 * decide what each check should see.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input.h"
#include "engine/ui/navigation_graph.h"
#include "engine/ui/scene_loader.h"
#include "engine/ui/snap_carousel.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_popup.h"
#include "ui_fixture.h"

using namespace engine;
using engine::testing_ui::UITest;

namespace {

// Counts the popup content's enable/disable, as the game's popup scripts would see them.
struct Lifecycle : Behaviour {
  int enables = 0, disables = 0, starts = 0;
  void OnEnable() override { ++enables; }
  void OnDisable() override { ++disables; }
  void Start() override { ++starts; }
};

class FrameworkTest : public UITest {};

TEST_F(FrameworkTest, PopupIsBuiltOnceByNameAndIsHiddenOnlyAfterItsAnimation) {
  int built = 0;
  UIPopup::RegisterPopup("FreeRewards", [&](Transform* parent) {
    ++built;
    GameObject* go = CreateUIObject("FreeRewards", parent);
    auto* popup = go->AddComponent<UIPopup>();
    popup->hideAnimation = {true, 0.5f, Ease::Linear, true, {0, -200}, 1.0f};
    go->AddComponent<Lifecycle>();
    return go;
  });
  UIPopup* popup = UIPopup::Get("FreeRewards");
  ASSERT_NE(popup, nullptr);
  auto* life = popup->GetComponent<Lifecycle>();
  // Get builds the popup but leaves it hidden and inactive until it is shown.
  EXPECT_TRUE(popup->IsHidden());
  EXPECT_FALSE(popup->gameObject().activeSelf());

  EXPECT_EQ(UIPopup::ShowPopup("FreeRewards"), popup);
  EXPECT_TRUE(popup->IsVisible()) << "no show animation: visible at once";
  runner.Frame();
  EXPECT_EQ(life->starts, 1);
  // Taken as a baseline because building may already have enabled the content once; after hiding,
  // each enable must have met its disable.
  int enablesWhenShown = life->enables;

  popup->Hide();
  EXPECT_TRUE(popup->IsHiding());
  EXPECT_FALSE(popup->IsHidden());
  runner.Advance(0.25);
  EXPECT_TRUE(popup->IsHiding());
  EXPECT_TRUE(popup->gameObject().activeSelf()) << "still animating";
  // 0.25 + 0.3 = 0.55 s, just past the half-second animation, so the object is now inactive.
  runner.Advance(0.3);
  EXPECT_TRUE(popup->IsHidden());
  EXPECT_FALSE(popup->gameObject().activeSelf());
  EXPECT_EQ(life->disables, enablesWhenShown);

  UIPopup::ShowPopup("FreeRewards", true);
  EXPECT_EQ(UIPopup::Get("FreeRewards"), popup);
  EXPECT_EQ(built, 1);
  runner.Frame();
  EXPECT_EQ(life->starts, 1) << "the popup lives on between shows";

  // An unknown name gives null and a logged error, which the capture picks up from here on.
  ScopedLogCapture log;
  EXPECT_EQ(UIPopup::ShowPopup("Missing"), nullptr);
  EXPECT_TRUE(log->Contains(LogLevel::Error, "Error showing popup Missing"));
}

TEST_F(FrameworkTest, NavigationGraphShowsTheNodesViews) {
  auto view = [&](const char* name) {
    auto* v = CreateUIObject(name, &canvasObject->transform())->AddComponent<UIView>();
    v->ViewName = name;
    return v;
  };
  UIView* menu = view("Menu");
  UIView* bar = view("Bar");
  UIView* match = view("Matchmaking");
  auto* graph = canvasObject->AddComponent<NavigationGraph>();
  graph->AddNode({"MainMenu", {menu, bar}, nullptr, nullptr});
  graph->AddNode({"Matchmaking", {match, bar}, nullptr, nullptr});
  graph->startNode = "MainMenu";
  // Hidden up front, so that its later appearance can only come from the move to its node.
  match->Hide(true);
  // The graph enters its start node by itself during this first frame.
  runner.Frame();
  EXPECT_EQ(graph->activeNode(), "MainMenu");
  ASSERT_TRUE(graph->GoToNode("Matchmaking"));
  EXPECT_TRUE(menu->IsHidden());
  EXPECT_TRUE(match->IsVisible());
  EXPECT_TRUE(bar->IsVisible()) << "shared views stay";
  // A failed move leaves the history alone: the GoBack below still returns to the main menu.
  EXPECT_FALSE(graph->GoToNode("Nowhere"));
  ASSERT_TRUE(graph->GoBack());
  EXPECT_EQ(graph->activeNode(), "MainMenu");
  EXPECT_TRUE(menu->IsVisible());
  EXPECT_TRUE(match->IsHidden());
  // The views were given a name but no category, so "General" is the one they have by default.
  EXPECT_EQ(UIView::GetViews("General", "Bar"), (std::vector<UIView*>{bar}));
}

TEST_F(FrameworkTest, NavigationGraphToleratesCallbacksThatAddOrRemoveNodes) {
  auto* graph = canvasObject->AddComponent<NavigationGraph>();
  UIView* shop = CreateUIObject("Shop", &canvasObject->transform())->AddComponent<UIView>();
  std::vector<std::string> entered;
  // Leaving the menu replaces the menu's own node and adds many more, so the list moves while the
  // node being left and the node being entered are in use.
  graph->AddNode({"MainMenu", {}, [&] { entered.push_back("MainMenu"); },
                  [&] {
                    // Adding a node under an existing name replaces it. The new one has another
                    // enter callback, which is why coming back later records "MainMenu again".
                    graph->AddNode({"MainMenu", {}, [&] { entered.push_back("MainMenu again"); }, nullptr});
                    for (int i = 0; i < 64; ++i) graph->AddNode({"Extra" + std::to_string(i), {}, nullptr, nullptr});
                  }});
  // Entering the shop replaces the shop's node while its own callback runs.
  graph->AddNode({"Shop", {shop}, [&] {
                    entered.push_back("Shop");
                    // The replacement keeps the shop view, so leaving the node by GoBack still has
                    // that view to hide.
                    graph->AddNode({"Shop", {shop}, nullptr, nullptr});
                  },
                  nullptr});
  std::vector<std::pair<std::string, std::string>> changes;
  auto sub = graph->OnNodeChanged.Subscribe(
      [&](const std::string& now, const std::string& before) { changes.emplace_back(now, before); });
  graph->startNode = "MainMenu";
  shop->Hide(true);
  runner.Frame();
  ASSERT_TRUE(graph->GoToNode("Shop"));
  EXPECT_TRUE(shop->IsVisible()) << "the views of the node as it was entered";
  // The last of the 64 nodes added while leaving the menu.
  EXPECT_TRUE(graph->HasNode("Extra63"));
  ASSERT_TRUE(graph->GoBack());
  EXPECT_EQ(entered, (std::vector<std::string>{"MainMenu", "Shop", "MainMenu again"}));
  EXPECT_TRUE(shop->IsHidden());
  // Entering the start node counts as a change too, with an empty name for the node before it.
  EXPECT_EQ(changes, (std::vector<std::pair<std::string, std::string>>{
                         {"MainMenu", ""}, {"Shop", "MainMenu"}, {"MainMenu", "Shop"}}));
}

class CarouselTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    // Spans x 240 to 1040 and y 160 to 560. Drag keeps the pointer at y = 360, half way down.
    GameObject* viewport = Box("Viewport", 240, 160, 800, 400);
    carousel = viewport->AddComponent<SnapCarousel>();
    GameObject* strip = CreateUIObject("Content", &viewport->transform());
    carousel->content = strip->GetComponent<RectTransform>();
    carousel->content->sizeDelta = {0, 0};
    // One index step is 400 units; with cells 300 wide that leaves gaps of 100.
    carousel->cellSpacing = 400;
    for (int i = 0; i < 3; ++i) {
      GameObject* cell = CreateUIObject("Cell", &strip->transform());
      cell->GetComponent<RectTransform>()->sizeDelta = {300, 300};
    }
    // Subscribed before the first frame, yet the tests expect no entry for index 0: starting there
    // is not a change.
    sub = carousel->OnIndexChanged.Subscribe([this](int i) { changes.push_back(i); });
    runner.Frame();
  }
  // Presses, moves in equal steps and releases, with a frame for each. The frame count sets the
  // speed: 700 to 600 in 3 frames moves about 33 units per frame and ends exactly on 600.
  void Drag(float fromX, float toX, int frames) {
    Input::InjectPointerPosition({fromX, 360});
    Input::InjectMouseButton(0, true);
    runner.Frame();
    for (int f = 1; f <= frames; ++f) {
      Input::InjectPointerPosition({fromX + (toX - fromX) * static_cast<float>(f) / static_cast<float>(frames), 360});
      runner.Frame();
    }
    Input::InjectMouseButton(0, false);
    runner.Frame();
  }
  SnapCarousel* carousel = nullptr;
  std::vector<int> changes;
  Subscription sub;
};

TEST_F(CarouselTest, SlowDragSnapsToTheNearestCell) {
  Drag(800, 500, 60);  // 300 units left over a second: three quarters of a cell
  runner.Advance(0.5);
  EXPECT_EQ(carousel->currentIndex(), 1);
  EXPECT_NEAR(carousel->scrollPosition(), 1.0f, 1e-4f);
  // The value is the cell's distance from the scroll position, counted in cells: at position 1,
  // cell 2 gives 1 and cell 0 gives -1.
  EXPECT_NEAR(carousel->GetNormalizedPosition(1), 0.0f, 1e-4f);
  EXPECT_NEAR(carousel->GetNormalizedPosition(2), 1.0f, 1e-4f);
  EXPECT_NEAR(carousel->GetNormalizedPosition(0), -1.0f, 1e-4f);
  Drag(500, 620, 60);  // back a little under half a cell: stays
  // 120 of 400 units is 0.3 of a cell, so the strip was let go near 0.7 and returns to 1 without
  // an event.
  runner.Advance(0.5);
  EXPECT_EQ(carousel->currentIndex(), 1);
  EXPECT_EQ(changes, (std::vector<int>{1}));
}

TEST_F(CarouselTest, FlickMovesOneCellAndScrollToClampsAndEases) {
  // By distance alone the nearest cell would still be 0; the speed at release is what carries it
  // to 1.
  Drag(700, 600, 3);  // a quarter cell, fast
  runner.Advance(0.5);
  EXPECT_EQ(carousel->currentIndex(), 1);
  carousel->ScrollTo(7, 1.0f, Ease::Linear);
  // Index 7 is clamped to the last cell, 2. The index changes at once, while the strip takes the
  // full second to arrive.
  EXPECT_EQ(carousel->currentIndex(), 2);
  runner.Advance(0.5);
  // Half of a linear second from 1 to 2. The tolerance allows for time advancing in whole frames.
  EXPECT_NEAR(carousel->scrollPosition(), 1.5f, 0.05f);
  runner.Advance(0.6);
  EXPECT_NEAR(carousel->scrollPosition(), 2.0f, 1e-4f);
  Drag(500, 100, 20);  // past the last cell: rubber band, then back
  runner.Advance(0.5);
  EXPECT_EQ(carousel->currentIndex(), 2);
  EXPECT_NEAR(carousel->scrollPosition(), 2.0f, 1e-4f);
  // The pull past the end added no entry, as the index stayed at 2.
  EXPECT_EQ(changes, (std::vector<int>{1, 2}));
}

TEST_F(FrameworkTest, ButtonLoopAnimationStartsAndStops) {
  GameObject* go = Box("Reward", 0, 0, 100, 100);
  auto* button = go->AddComponent<UIButton>();
  int clicks = 0;
  auto s = button->OnClick.Subscribe([&] { ++clicks; });
  button->StartLoopAnimation();
  EXPECT_TRUE(button->IsLoopAnimationPlaying());
  runner.Advance(0.4);
  EXPECT_GT(go->transform().localScale().x, 1.01f);
  button->StopLoopAnimation();
  EXPECT_FALSE(button->IsLoopAnimationPlaying());
  // Stopping restores the exact scale immediately, with no frame in between.
  EXPECT_EQ(go->transform().localScale(), Vector3(1));
  Input::InjectPointerPosition({50, 50});
  Input::InjectMouseButton(0, true);
  runner.Frame();
  Input::InjectMouseButton(0, false);
  runner.Frame();
  EXPECT_EQ(clicks, 1);
  // A switched-on loop comes back when the button is shown again.
  button->loopAnimation.enabled = true;
  // The first loop was started by hand. With the flag set, reactivating the object starts it
  // without a call or a frame.
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_TRUE(button->IsLoopAnimationPlaying());
}

TEST(SceneLoaderTest, HoldsActivationUntilAllowed) {
  HeadlessRunner runner;
  SceneManager::RegisterScene("LoaderTarget", [] { GameObject::Create("Arrived"); });
  auto* keeper = GameObject::Create("Keeper");
  // The loader sits on this object and must survive the scene change to report that the load has
  // finished.
  DontDestroyOnLoad(keeper);
  auto* loader = keeper->AddComponent<SceneLoader>();
  loader->allowSceneActivation = false;
  std::vector<float> progress;
  bool finished = false;
  auto a = loader->OnProgressChanged.Subscribe([&](float p) { progress.push_back(p); });
  auto b = loader->OnLoadFinished.Subscribe([&](const std::string& n) { finished = n == "LoaderTarget"; });
  ASSERT_TRUE(loader->LoadSceneAsync("LoaderTarget"));
  EXPECT_FALSE(loader->LoadSceneAsync("LoaderTarget")) << "one load at a time";
  runner.Frames(5);
  EXPECT_EQ(GameObject::Find("Arrived"), nullptr);
  // Progress waits at 0.9 while activation is held back; the last tenth comes with the activation.
  EXPECT_FLOAT_EQ(loader->progress(), 0.9f);
  loader->SetAllowSceneActivation(true);
  runner.Frames(3);
  EXPECT_NE(GameObject::Find("Arrived"), nullptr);
  EXPECT_TRUE(finished);
  EXPECT_FALSE(loader->isLoading());
  // Calling back() on an empty vector is undefined, so the test stops here if no progress was
  // reported.
  ASSERT_FALSE(progress.empty());
  EXPECT_FLOAT_EQ(progress.back(), 1.0f);
}

}  // namespace
