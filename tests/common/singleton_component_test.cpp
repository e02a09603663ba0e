/*
 * Checks which component SingletonComponent treats as the one instance and when AwakeSingleton
 * runs. The tests create objects in a headless engine, then compare the static count and flag in
 * SceneSingleton with what Instance and DoesInstanceExist return and what was logged. Those
 * statics outlive a single test, so every fixture test has to end with all of its components
 * destroyed.
 */
#include <gtest/gtest.h>

#include "common/singleton_component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

using namespace golf;
using engine::GameObject;

namespace {

// Counts its wake-up calls, so a test can tell a call that ran twice from one that never ran.
struct Manager : SingletonComponent<Manager> {
  int awakeSingletonCalls = 0;
  void AwakeSingleton() override { ++awakeSingletonCalls; }
};

// Copies that answer false are ordinary components: not counted, never the instance.
struct SometimesManager : SingletonComponent<SometimesManager> {
  bool singleton = true;
  explicit SometimesManager(bool s) : singleton(s) {}
  bool isSingletonObject() const override { return singleton; }
};

class SingletonComponentTest : public ::testing::Test {
 protected:
  // The active state is set before the component is added, so a component on an inactive object
  // does not wake up while it is being added.
  Manager* Make(const char* name, bool active = true) {
    auto* go = GameObject::Create(name);
    go->SetActive(active);
    return go->AddComponent<Manager>();
  }
  void TearDown() override {
    // The runner is reset here and not left to the fixture's destructor, because the checks below
    // need the objects gone already.
    runner.reset();
    // Destroying the engine destroys every object, which must leave nothing behind.
    EXPECT_EQ(SceneSingleton<Manager>::GlobalInstanceCount, 0);
    EXPECT_FALSE(SceneSingleton<Manager>::awakeSingletonCalled);
  }
  std::unique_ptr<engine::HeadlessRunner> runner = std::make_unique<engine::HeadlessRunner>();
  engine::ScopedLogCapture log;
};

}  // namespace

TEST_F(SingletonComponentTest, MissingInstance_DoesInstanceExistIsSilentInstanceLogs) {
  Make("inactive", false);  // not loaded yet: it has not woken up
  // The silent lookup has to come first: Instance logs an error when it finds nothing, and the
  // count of 0 below would then fail.
  EXPECT_EQ(Manager::DoesInstanceExist(), nullptr);
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 0u);

  EXPECT_EQ(Manager::Instance(), nullptr);
  EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "No singleton component Manager found in the scene."));
}

TEST_F(SingletonComponentTest, FirstInstanceWinsSecondLogsAndAwakeSingletonRunsOnce) {
  Manager* first = Make("first");
  EXPECT_EQ(Manager::Instance(), first);
  EXPECT_EQ(Manager::DoesInstanceExist(), first);
  // Asking again for the activation must not repeat the wake-up, so the counter stays at 1.
  Manager::ActivateSingletonInstance();
  EXPECT_EQ(first->awakeSingletonCalls, 1);
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 0u);

  Manager* second = Make("second");
  EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "Manager"));
  EXPECT_EQ(Manager::Instance(), first);
  // The rejected second component still counts. The total must include it, or destroying one of
  // the two would look like the end of the last one.
  EXPECT_EQ(SceneSingleton<Manager>::GlobalInstanceCount, 2);
  EXPECT_EQ(first->awakeSingletonCalls + second->awakeSingletonCalls, 1);
}

TEST_F(SingletonComponentTest, CountResetOnLastDestructionWakesTheNextInstanceAgain) {
  Manager* first = Make("first");
  Manager* second = Make("second");
  // The first object goes while the second lives, so the count falls from 2 to 1 and the wake-up
  // flag is not reset yet.
  engine::Destroy(&first->gameObject());
  runner->Frame();
  EXPECT_EQ(SceneSingleton<Manager>::GlobalInstanceCount, 1);
  // The survivor is found by lookup, but its wake-up already happened for this singleton's life.
  EXPECT_EQ(Manager::Instance(), second);
  EXPECT_EQ(second->awakeSingletonCalls, 0);

  engine::Destroy(&second->gameObject());
  runner->Frame();
  EXPECT_EQ(SceneSingleton<Manager>::GlobalInstanceCount, 0);
  EXPECT_FALSE(SceneSingleton<Manager>::awakeSingletonCalled);
  EXPECT_EQ(Manager::DoesInstanceExist(), nullptr);

  // With the count back at 0 the flag was cleared, so a new component gets its own AwakeSingleton
  // call, which the survivor above did not.
  Manager* third = Make("third");
  EXPECT_EQ(Manager::Instance(), third);
  EXPECT_EQ(third->awakeSingletonCalls, 1);
}

TEST_F(SingletonComponentTest, ObjectActivatedLaterBecomesTheInstanceWhenItWakes) {
  Manager* late = Make("late", false);
  EXPECT_EQ(Manager::DoesInstanceExist(), nullptr);
  late->gameObject().SetActive(true);
  EXPECT_EQ(Manager::DoesInstanceExist(), late);
  EXPECT_EQ(late->awakeSingletonCalls, 1);
}

TEST_F(SingletonComponentTest, ComponentsThatAreNotSingletonsAreIgnored) {
  // The argument reaches the constructor, so isSingletonObject already answers false when the
  // component wakes up.
  GameObject::Create("plain")->AddComponent<SometimesManager>(false);
  EXPECT_EQ(SceneSingleton<SometimesManager>::GlobalInstanceCount, 0);
  EXPECT_EQ(SometimesManager::DoesInstanceExist(), nullptr);

  auto* real = GameObject::Create("real")->AddComponent<SometimesManager>(true);
  EXPECT_EQ(SometimesManager::Instance(), real);
  // Two components exist by now, but only one counts as a singleton, so no duplicate is reported.
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 0u);
}
