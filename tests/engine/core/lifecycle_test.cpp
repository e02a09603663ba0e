/*
 * Drives a headless engine frame by frame and checks what components, objects, scenes and prefabs
 * go through. Recorder components append their callbacks to one shared list, which the lifecycle
 * tests compare whole, so an extra or missing call fails just as a wrong order does. FixedCounter
 * counts fixed steps instead. Objects and time belong to the current engine, so each test makes
 * its HeadlessRunner before it creates anything.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"

using namespace engine;

namespace {
// Outlives the single test, since it is shared by the Recorders of the whole file; a test that
// compares it has to start from an empty list.
std::vector<std::string> calls;

// Writes its id before the callback name, so that one list can show how the calls of several
// objects interleave.
struct Recorder : Behaviour {
  std::string id;
  explicit Recorder(std::string i = "r") : id(std::move(i)) {}
  void Awake() override { calls.push_back(id + ".Awake"); }
  void OnEnable() override { calls.push_back(id + ".OnEnable"); }
  void Start() override { calls.push_back(id + ".Start"); }
  void Update() override { calls.push_back(id + ".Update"); }
  void LateUpdate() override { calls.push_back(id + ".LateUpdate"); }
  void OnDisable() override { calls.push_back(id + ".OnDisable"); }
  void OnDestroy() override { calls.push_back(id + ".OnDestroy"); }
};

struct FixedCounter : Behaviour {
  int steps = 0;
  void FixedUpdate() override {
    ++steps;
    // Checked in each fixed step: inside FixedUpdate deltaTime must read as the fixed step,
    // whatever the frame length or time scale of the test.
    EXPECT_FLOAT_EQ(Time::deltaTime(), Time::fixedDeltaTime);
  }
};

// Gives each test a new engine and an empty call list, so nothing recorded by an earlier test can
// slip into a comparison.
class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { calls.clear(); }
  HeadlessRunner runner;
};
}  // namespace

TEST_F(LifecycleTest, AwakeEnableAtCreationStartBeforeFirstUpdate) {
  auto* go = GameObject::Create("a");
  go->AddComponent<Recorder>("a");
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  runner.Frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
  calls.clear();
  runner.Frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivationAndTogglesEnable) {
  auto* parent = GameObject::Create("p");
  // Switched off before the child exists, so the Recorder is added under an inactive parent and
  // its Awake has to wait.
  parent->SetActive(false);
  auto* child = GameObject::Create("c", &parent->transform());
  child->AddComponent<Recorder>("c");
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(child->activeInHierarchy());
  parent->SetActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  calls.clear();
  parent->SetActive(false);
  parent->SetActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"}));
  calls.clear();
  auto* r = child->GetComponent<Recorder>();
  // No frame has run yet, so Start is still owed. Disabling must put it off, not cancel it: it
  // comes in the first frame after the component is enabled again.
  r->SetEnabled(false);
  runner.Frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"c.OnDisable"}));  // no Start or Update while disabled
  calls.clear();
  r->SetEnabled(true);
  runner.Frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"c.OnEnable", "c.Start", "c.Update", "c.LateUpdate"}));
}

namespace {
struct Tagged {
  virtual ~Tagged() = default;
  int tag = 7;
};
// Tagged is not a Behaviour and comes second among the bases, so a Tagged pointer need not hold
// the same address as the component. GetComponent has to convert the pointer properly, as the
// static_cast in the test does.
struct TaggedCounter : FixedCounter, Tagged {};
}  // namespace

TEST_F(LifecycleTest, GetComponentFollowsAddedAndDestroyedComponents) {
  GameObject* go = GameObject::Create("o");
  // Asked before it exists, found once added; an interface comes back as itself.
  EXPECT_EQ(go->GetComponent<TaggedCounter>(), nullptr);
  // Asking for a type that is not there yet guards against a remembered miss: the same question
  // must succeed once the component is added.
  EXPECT_EQ(go->GetComponent<Tagged>(), nullptr);
  auto* counter = go->AddComponent<TaggedCounter>();
  EXPECT_EQ(go->GetComponent<TaggedCounter>(), counter);
  // ASSERT, not EXPECT, because the next line dereferences the result.
  ASSERT_EQ(go->GetComponent<Tagged>(), static_cast<Tagged*>(counter));
  EXPECT_EQ(go->GetComponent<Tagged>()->tag, 7);
  EXPECT_EQ(go->GetComponent<FixedCounter>(), counter);
  // Gone at the end of the frame it was destroyed in.
  Destroy(counter);
  runner.Frame();
  EXPECT_EQ(go->GetComponent<TaggedCounter>(), nullptr);
  EXPECT_EQ(go->GetComponent<Tagged>(), nullptr);
  // The lookup must now give the new component; a remembered pointer to the destroyed one would
  // fail here.
  auto* again = go->AddComponent<TaggedCounter>();
  EXPECT_EQ(go->GetComponent<Tagged>(), static_cast<Tagged*>(again));
}

TEST_F(LifecycleTest, DestroyIsDeferredToEndOfFrameAndTakesChildren) {
  auto* parent = GameObject::Create("p");
  parent->AddComponent<Recorder>("p");
  auto* child = GameObject::Create("c", &parent->transform());
  child->AddComponent<Recorder>("c");
  // An ObjectPtr tests false once its object is gone, so it can be asked after the destruction,
  // when the raw child pointer may no longer be used.
  ObjectPtr<GameObject> weakChild(child);
  runner.Frame();
  calls.clear();
  Destroy(parent);
  EXPECT_TRUE(weakChild);  // still there until the end of the frame
  runner.Frame();
  EXPECT_FALSE(weakChild);
  // Objects marked for destruction still get a full frame of updates. After that the parent
  // finishes both OnDisable and OnDestroy before the child begins.
  EXPECT_EQ(calls, (std::vector<std::string>{"p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate",
                                             "p.OnDisable", "p.OnDestroy", "c.OnDisable", "c.OnDestroy"}));
  EXPECT_EQ(GameObject::Find("c"), nullptr);
}

// OnDestroy is paired with Awake: a component that never woke leaves without any callback.
TEST_F(LifecycleTest, NeverActivatedComponentGetsNoOnDestroy) {
  auto* go = GameObject::Create("x");
  go->SetActive(false);
  go->AddComponent<Recorder>("x");
  Destroy(go);
  runner.Frame();
  EXPECT_TRUE(calls.empty());
}

TEST_F(LifecycleTest, DelayedDestroyWaitsScaledTime) {
  auto* go = GameObject::Create("x");
  ObjectPtr<GameObject> weak(go);
  Destroy(go, 0.5f);
  // After 0.45 s the delay of 0.5 s is still running; the next 0.1 s brings the total to 0.55 s,
  // past it.
  runner.Advance(0.45);
  EXPECT_TRUE(weak);
  runner.Advance(0.1);
  EXPECT_FALSE(weak);
}

// One run: frame length, time scale, unscaled seconds to advance, and the steps due. The steps are
// seconds times timeScale times 60, so 2.0 s at half speed gives 60 and 1.0 s at a tenth gives 6.
struct FixedCase {
  double frameDt;
  float timeScale;
  double seconds;
  int expectedSteps;
};
class FixedStepTest : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FixedStepTest, FixedStepsFollowScaledTime) {
  HeadlessRunner runner;
  auto c = GetParam();
  Time::SetTimeScale(c.timeScale);
  auto* counter = GameObject::Create("f")->AddComponent<FixedCounter>();
  runner.Advance(c.seconds, c.frameDt);
  EXPECT_EQ(counter->steps, c.expectedSteps);
}

// The frame rate must not matter: 30, 60 and 144 frames a second all give 60 steps. In the last
// case a frame of 0.1 s at double speed covers 0.2 s, or 12 steps, and ten such frames make 120.
INSTANTIATE_TEST_SUITE_P(FrameRates, FixedStepTest,
                         ::testing::Values(FixedCase{1.0 / 60, 1.0f, 1.0, 60}, FixedCase{1.0 / 30, 1.0f, 1.0, 60},
                                           FixedCase{1.0 / 144, 1.0f, 1.0, 60}, FixedCase{1.0 / 60, 0.5f, 2.0, 60},
                                           FixedCase{1.0 / 60, 0.1f, 1.0, 6}, FixedCase{1.0 / 60, 0.0f, 1.0, 0},
                                           FixedCase{0.1, 2.0f, 1.0, 120}));

TEST(FrameLoopTest, LongFramesAreCutSoStepsCannotPileUp) {
  HeadlessRunner runner;
  auto* counter = GameObject::Create("f")->AddComponent<FixedCounter>();
  // Uncut, five seconds would mean 300 steps. The cut applies to the simulation alone, as
  // unscaledTime still advances by the full five seconds.
  runner.Frame(5.0);
  EXPECT_EQ(counter->steps, 20);  // a third of a second
  EXPECT_NEAR(Time::unscaledTime(), 5.0f, 1e-5);
}

TEST(FrameLoopTest, HooksRunInTheirStageOrder) {
  HeadlessRunner runner;
  std::vector<std::string> order;
  auto& e = runner.engine();
  // Added out of order on purpose, so that the stage and not the order of registration decides. A
  // frame of 1/60 s is one fixed step long, which is why physics appears once.
  e.AddHook(FrameStage::Render, [&] { order.push_back("render"); });
  e.AddHook(FrameStage::Input, [&] { order.push_back("input"); });
  e.AddHook(FrameStage::PhysicsStep, [&] { order.push_back("physics"); });
  e.AddHook(FrameStage::Tweens, [&] { order.push_back("tweens"); });
  runner.Frame(1.0 / 60);
  EXPECT_EQ(order, (std::vector<std::string>{"input", "physics", "tweens", "render"}));
}

TEST(SceneTest, LoadReplacesSceneKeepsDontDestroyOnLoad) {
  HeadlessRunner runner;
  SceneManager::RegisterScene("A", [] { GameObject::Create("inA"); });
  SceneManager::RegisterScene("B", [] { GameObject::Create("inB"); });
  std::vector<std::string> loaded;
  auto sub = SceneManager::sceneLoaded().Subscribe([&](Scene s) { loaded.push_back(s.name); });
  SceneManager::LoadScene("A");
  // Made while A is active, so it would go with A, as inA does, if it were not marked to stay.
  auto* keeper = GameObject::Create("keeper");
  DontDestroyOnLoad(keeper);
  SceneManager::LoadScene("B");
  // No frame has run since LoadScene: the old scene's objects are already gone and the new ones
  // are there when the call returns.
  EXPECT_EQ(GameObject::Find("inA"), nullptr);
  EXPECT_NE(GameObject::Find("inB"), nullptr);
  EXPECT_NE(GameObject::Find("keeper"), nullptr);
  EXPECT_EQ(loaded, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(SceneManager::GetActiveScene().name, "B");
  ScopedLogCapture log;
  // An unregistered name is reported as an error and leaves the active scene as it was.
  SceneManager::LoadScene("Nowhere");
  EXPECT_TRUE(log->Contains(LogLevel::Error, "Nowhere"));
  EXPECT_EQ(SceneManager::GetActiveScene().name, "B");
}

TEST(SceneTest, AsyncLoadHeldAtNinetyPercentUntilAllowed) {
  HeadlessRunner runner;
  SceneManager::RegisterScene("A", [] { GameObject::Create("inA"); });
  auto op = SceneManager::LoadSceneAsync("A");
  // Set before the first frame, so the load cannot finish on its own. While held, it reports 0.9
  // and has built nothing of the scene.
  op->allowSceneActivation = false;
  int completed = 0;
  auto sub = op->completed.Subscribe([&](AsyncOperation&) { ++completed; });
  runner.Frames(5);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(GameObject::Find("inA"), nullptr);
  op->allowSceneActivation = true;
  runner.Frame();
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(completed, 1);
  EXPECT_NE(GameObject::Find("inA"), nullptr);
}

TEST(PrefabTest, InstantiateFromObjectUsesItsPrefab) {
  HeadlessRunner runner;
  int built = 0;
  auto prefab = MakePrefab("Ball", [&](Transform* parent) {
    ++built;
    auto* go = GameObject::Create("Ball", parent);
    go->AddComponent<Recorder>("ball");
    return go;
  });
  auto* parent = GameObject::Create("holder");
  auto* a = Instantiate(prefab, &parent->transform());
  // Goes back to the prefab that made a and runs its builder again, so built reaches 2 and the new
  // ball has a Recorder of its own.
  auto* b = Instantiate(*a);
  EXPECT_EQ(built, 2);
  EXPECT_EQ(a->transform().parent(), &parent->transform());
  EXPECT_EQ(b->prefab(), a->prefab());
  EXPECT_NE(b->GetComponent<Recorder>(), nullptr);
  ScopedLogCapture log;
  // The holder was made directly and has no prefab to build from, so the result is null and the
  // error names the object.
  EXPECT_EQ(Instantiate(*parent), nullptr);
  EXPECT_TRUE(log->Contains(LogLevel::Error, "holder"));
}

namespace engine {
namespace {

// A world of its own beside the running one: made, run and gone while the first is set aside,
// which is current again afterwards with its objects and time untouched.
TEST(EngineSetAsideTest, ASecondEngineRunsWhileTheFirstIsSetAside) {
  HeadlessRunner game;
  GameObject* ball = GameObject::Create("Ball");
  game.Frames(3);
  EXPECT_THROW(HeadlessRunner(), std::logic_error) << "two engines at once";
  {
    // Must be declared before planner: locals are destroyed in reverse order, so the second engine
    // is gone by the time the first becomes current again.
    EngineSetAside aside;
    EXPECT_EQ(Engine::TryCurrent(), nullptr);
    HeadlessRunner planner;
    EXPECT_EQ(GameObject::Find("Ball"), nullptr);
    planner.Frames(100);
    // Time is counted per engine: planner starts from zero and reaches 100, while the first engine
    // stays at 3.
    EXPECT_EQ(Time::frameCount(), 100);
  }
  EXPECT_EQ(Engine::TryCurrent(), &game.engine());
  EXPECT_EQ(GameObject::Find("Ball"), ball);
  EXPECT_EQ(Time::frameCount(), 3);
}

}  // namespace
}  // namespace engine
