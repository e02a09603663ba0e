/*
 * Builds small scenes of boxes, balls and meshes, steps them through HeadlessRunner and checks
 * contacts, triggers, queries, motion and lifetime. Callbacks are recorded as strings such as
 * "enter:ground" by a ContactLog on the object under test, so the tests can count them or compare
 * their order. Objects are created after the runner, since they join the world of the running
 * engine. One plain Frame() equals one fixed step of 1/60 s, and the expected counts and distances
 * rely on that.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

using namespace engine;

namespace {

// Turns the callbacks into strings of the form kind:other, where the name is that of the other
// object. Trigger events carry a "t" prefix, so "enter" and "tenter" stay distinct in Count.
struct ContactLog : Behaviour {
  std::vector<std::string> events;
  std::vector<Collision> enters;
  void OnCollisionEnter(const Collision& c) override {
    events.push_back("enter:" + c.gameObject->name);
    // Keeps a copy so that the contact details can be checked after the callback has returned.
    enters.push_back(c);
  }
  void OnCollisionStay(const Collision& c) override { events.push_back("stay:" + c.gameObject->name); }
  void OnCollisionExit(const Collision& c) override {
    events.push_back("exit:" + c.gameObject->name);
    // An exit reports who was left but has no contact points, so receivers must not read
    // GetContact(0) here.
    EXPECT_EQ(c.contactCount(), 0);
  }
  void OnTriggerEnter(Collider& o) override { events.push_back("tenter:" + o.gameObject().name); }
  void OnTriggerStay(Collider& o) override { events.push_back("tstay:" + o.gameObject().name); }
  void OnTriggerExit(Collider& o) override { events.push_back("texit:" + o.gameObject().name); }
  int Count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
};

GameObject* Box(const std::string& name, Vector3 pos, Vector3 size, bool trigger = false) {
  auto* go = GameObject::Create(name);
  go->transform().SetPosition(pos);
  go->AddComponent<BoxCollider>(size)->SetIsTrigger(trigger);
  return go;
}

// Adds the collider before the body and puts the object on the Ball layer, which the layer tests
// filter by.
Rigidbody* Ball(Vector3 pos, float radius = 0.1f) {
  auto* go = GameObject::Create("ball");
  go->layer = Layers::Ball;
  go->transform().SetPosition(pos);
  go->AddComponent<SphereCollider>(radius);
  return go->AddComponent<Rigidbody>();
}

// A flat square of n x n cells, two triangles each, front faces up.
GameObject* Grid(const std::string& name, int n, float cell, float y) {
  std::vector<Vector3> v;
  std::vector<int> t;
  // Creates (n + 1) x (n + 1) shared vertices, row by row along z. For n = 40 that is 41 x 41 =
  // 1681 vertices and 40 x 40 x 2 = 3200 triangles.
  for (int z = 0; z <= n; ++z)
    for (int x = 0; x <= n; ++x) v.emplace_back(x * cell, y, z * cell);
  auto at = [n](int x, int z) { return z * (n + 1) + x; };
  for (int z = 0; z < n; ++z)
    for (int x = 0; x < n; ++x) {
      // The winding decides which side is the front. From (x, z) the edges go along +z and then
      // +x, and their cross product points to +y; swapping two indices would turn the surface face
      // down.
      t.insert(t.end(), {at(x, z), at(x, z + 1), at(x + 1, z)});
      t.insert(t.end(), {at(x + 1, z), at(x, z + 1), at(x + 1, z + 1)});
    }
  auto* go = GameObject::Create(name);
  go->AddComponent<MeshCollider>(std::move(v), std::move(t));
  return go;
}

class PhysicsWorldTest : public ::testing::Test {
 protected:
  HeadlessRunner runner;
};

}  // namespace

TEST_F(PhysicsWorldTest, OneBulletStepPerFixedStepWithCallbacksAfterIt) {
  auto& world = PhysicsWorld::Current();
  // 0.05 s at 60 steps per second is exactly 3 steps.
  runner.Frame(0.05);  // three fixed steps in one long frame
  EXPECT_EQ(world.stepCount(), 3);
  // Half a step is only saved up; the second half completes step 4.
  runner.Frame(1.0 / 120.0);
  EXPECT_EQ(world.stepCount(), 3);
  runner.Frame(1.0 / 120.0);
  EXPECT_EQ(world.stepCount(), 4);
}

TEST_F(PhysicsWorldTest, CollisionEnterStayExitWithNormalTowardsReceiver) {
  Physics::SetGravity({0, -20, 0});
  // The box is 1 high and centred at -0.5, so its top lies at y = 0, and a ball of radius 0.1
  // rests at y = 0.1. The other ground boxes here use the same layout.
  Box("ground", {0, -0.5f, 0}, {10, 1, 10});
  Rigidbody* ball = Ball({0, 0.3f, 0});
  auto* log = ball->gameObject().AddComponent<ContactLog>();
  auto* groundLog = GameObject::Find("ground")->AddComponent<ContactLog>();
  // The ball has 0.2 to fall, which takes about 0.14 s or 9 steps at gravity 20, well below the
  // limit of 120.
  ASSERT_TRUE(runner.RunUntil([&] { return !log->enters.empty(); }, 120));
  EXPECT_EQ(log->Count("enter:ground"), 1);
  EXPECT_EQ(groundLog->Count("enter:ball"), 1);
  const Collision& hit = log->enters.front();
  ASSERT_GT(hit.contactCount(), 0);
  EXPECT_NEAR(hit.GetContact(0).normal.y, 1.0f, 1e-4f);
  EXPECT_NEAR(hit.GetContact(0).point.y, 0.0f, 0.02f);
  EXPECT_EQ(hit.GetContact(0).otherCollider, GameObject::Find("ground")->GetComponent<Collider>());
  // Both sides get the same contact with opposite normals, each pointing towards the receiver: up
  // for the ball, down for the ground.
  EXPECT_NEAR(groundLog->enters.front().GetContact(0).normal.y, -1.0f, 1e-4f);

  runner.Frames(10);
  EXPECT_EQ(log->Count("enter:ground"), 1);
  // Ten more steps should give about ten stays; the bound allows for one missing.
  EXPECT_GE(log->Count("stay:ground"), 9);
  // A resting kinematic body no longer touches static ground.
  ball->SetIsKinematic(true);
  runner.Frame();
  EXPECT_EQ(log->Count("exit:ground"), 1);
  EXPECT_EQ(groundLog->Count("exit:ball"), 1);
}

TEST_F(PhysicsWorldTest, TriggerKeepsKinematicBallInsideAndReportsExitOnLeaving) {
  Physics::SetGravity({0, 0, 0});
  auto* zone = Box("zone", {0, 0, 0}, {2, 2, 2}, true);
  auto* zoneLog = zone->AddComponent<ContactLog>();
  Rigidbody* ball = Ball({0, 0, 0});
  auto* log = ball->gameObject().AddComponent<ContactLog>();
  runner.Frame();
  EXPECT_EQ(log->Count("tenter:zone"), 1);
  EXPECT_EQ(zoneLog->Count("tenter:ball"), 1);
  ball->SetIsKinematic(true);
  runner.Frames(5);
  ball->SetIsKinematic(false);
  runner.Frames(5);
  EXPECT_EQ(log->Count("texit:zone"), 0);
  EXPECT_EQ(log->Count("tenter:zone"), 1);
  // Five kinematic and five dynamic steps make ten stays. Switching the body type must neither end
  // the overlap nor start it again.
  EXPECT_EQ(log->Count("tstay:zone"), 10);
  // At 30 units per second the ball moves 0.5 per step. The zone ends at z = 1 and the radius is
  // 0.1, so the ball is clear once past 1.1, in the third step.
  ball->SetVelocity({0, 0, 30});
  runner.Frames(10);
  EXPECT_EQ(log->Count("texit:zone"), 1);
  EXPECT_EQ(zoneLog->Count("texit:ball"), 1);
  // Triggers never push.
  EXPECT_NEAR(ball->velocity().z, 30.0f, 1e-4f);
}

namespace {
// Logs the step's callbacks and, as a step listener, where each step's callbacks end.
struct StepLog : ContactLog, PhysicsStepListener {
  void OnPhysicsStepDone() override { events.push_back("done"); }
};
}  // namespace

TEST(PhysicsCallbackOrderTest, TriggersComeBeforeCollisionsWhateverTheBuildOrderThenTheListeners) {
  // Building the zone before or after the ground changes the order in which the world gets to know
  // the pairs; the callback order must not depend on it.
  for (bool triggerFirst : {false, true}) {
    HeadlessRunner runner;
    Physics::SetGravity({0, -20, 0});
    // The zone fills y from 0 to 0.5 and the ball starts at 0.1, so it touches the ground and
    // overlaps the zone from the first step.
    auto zone = [] { Box("zone", {0, 0.25f, 0}, {2, 0.5f, 2}, true); };
    if (triggerFirst) zone();
    Box("ground", {0, -0.5f, 0}, {10, 1, 10});
    if (!triggerFirst) zone();
    Rigidbody* ball = Ball({0, 0.1f, 0});
    auto* log = ball->gameObject().AddComponent<StepLog>();
    PhysicsWorld::Current().AddStepListener(*log);
    runner.Frames(3);
    PhysicsWorld::Current().RemoveStepListener(*log);
    // A fourth step after the listener was removed: the count of "done" must stay at 3.
    runner.Frame();
    const std::vector<std::string> step = {"tenter:zone", "enter:ground", "done", "tstay:zone", "stay:ground", "done"};
    // Only the first two steps are compared: one with enters, one with stays.
    EXPECT_EQ(std::vector<std::string>(log->events.begin(), log->events.begin() + 6), step) << triggerFirst;
    EXPECT_EQ(log->Count("done"), 3) << triggerFirst;
  }
}

TEST_F(PhysicsWorldTest, LayerMatrixLetsIgnoredLayersPassThrough) {
  Physics::SetGravity({0, -20, 0});
  Box("ground", {0, -0.5f, 0}, {10, 1, 10});
  Physics::IgnoreLayerCollision(Layers::Default, Layers::Ball, true);
  // Asked with the layers swapped, because the matrix is symmetric.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(Layers::Ball, Layers::Default));
  Rigidbody* ball = Ball({0, 0.2f, 0});
  // Half a second of free fall at gravity 20 covers about 2.5 units, so the ball ends far below
  // the ground box.
  runner.Frames(30);
  EXPECT_LT(ball->position().y, -0.5f);
  Physics::IgnoreLayerCollision(Layers::Default, Layers::Ball, false);
  // The ball is deep below the ground and still falling, so it needs a new position and zero
  // velocity before it can land.
  ball->SetPosition({0, 0.3f, 0});
  ball->SetVelocity({0, 0, 0});
  runner.Frames(60);
  EXPECT_NEAR(ball->position().y, 0.1f, 0.02f);
}

TEST_F(PhysicsWorldTest, APieceMovedToAnIgnoredLayerStopsTouchingAtOnce) {
  Physics::SetGravity({0, -20, 0});
  auto* ground = Box("ground", {0, -0.5f, 0}, {10, 1, 10});
  Rigidbody* ball = Ball({0, 0.1f, 0});
  auto* log = ball->gameObject().AddComponent<ContactLog>();
  Physics::IgnoreLayerCollision(Layers::IgnoreRaycast, Layers::Ball, true);
  runner.Frames(10);
  EXPECT_NEAR(ball->position().y, 0.1f, 0.02f);
  // A plain assignment to the field, with no call into physics; the world has to notice the change
  // by itself on the next step.
  ground->layer = Layers::IgnoreRaycast;
  // Ten steps of free fall cover about 0.28 units, enough to bring the ball from 0.1 to below 0.
  runner.Frames(10);
  EXPECT_LT(ball->position().y, 0.0f);
  EXPECT_EQ(log->Count("exit:ground"), 1);
}

TEST_F(PhysicsWorldTest, QueriesFilterByLayerAndTriggers) {
  Box("ground", {0, -0.5f, 0}, {10, 1, 10});
  Box("zone", {0, 1, 0}, {1, 1, 1}, true);
  auto* ballLayer = Box("onBallLayer", {0, 3, 0}, {1, 1, 1});
  ballLayer->layer = Layers::Ball;

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider->gameObject().name, "onBallLayer");
  // The box centred at y = 3 has its top at 3.5, so the ray from 10 travels 6.5.
  EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
  // With the ball layer masked out the ray reaches the trigger zone next: triggers count as hits
  // unless the query ignores them.
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 100, LayerMask(1u << Layers::Default)));
  EXPECT_EQ(hit.collider->gameObject().name, "zone");
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 100, LayerMask(1u << Layers::Default),
                               QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider->gameObject().name, "ground");
  EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
  // The nearest surface is 6.5 away, beyond the maximum distance of 5.
  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 5));

  std::array<RaycastHit, 8> hits;
  int n = Physics::SphereCastNonAlloc({0, 10, 0}, 0.1f, {0, -1, 0}, hits, 100);
  // Hits come back nearest first. The distance is how far the sphere's centre travels, so the
  // ground at 10 is reached after 10 - 0.1 = 9.9.
  ASSERT_EQ(n, 3);
  EXPECT_EQ(hits[0].collider->gameObject().name, "onBallLayer");
  EXPECT_EQ(hits[1].collider->gameObject().name, "zone");
  EXPECT_EQ(hits[2].collider->gameObject().name, "ground");
  EXPECT_NEAR(hits[2].distance, 9.9f, 1e-3f);

  std::array<Collider*, 1> one{};
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 1, 0}, 3, one), 1);  // buffer size caps the answer
  std::array<Collider*, 4> some{};
  // The sphere spans y from -2 to 4 and so touches the ground, the zone and the upper box. Leaving
  // out triggers makes it two.
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 1, 0}, 3, some), 3);
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 1, 0}, 3, some, LayerMask(1u << Layers::Ball)), 1);
  EXPECT_EQ(some[0]->gameObject().name, "onBallLayer");
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 1, 0}, 3, some, LayerMask::Everything(),
                                           QueryTriggerInteraction::Ignore), 2);
  // A moved or disabled piece is seen at once.
  ballLayer->transform().SetPosition({50, 3, 0});
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 1, 0}, 3, some, LayerMask(1u << Layers::Ball)), 0);
  GameObject::Find("zone")->SetActive(false);
  // No step has run since the changes. The upper box is 50 units away and the zone is inactive,
  // which leaves the ground alone.
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 1, 0}, 3, some), 1);
}

// A ball sliding over a flat mesh can catch on the inner edges between triangles. The test records
// the largest height error and vertical speed over the whole run, so that a single bump is enough
// to fail it.
TEST_F(PhysicsWorldTest, BallRollsStraightAndFlatAcrossMeshSeams) {
  Physics::SetGravity({0, -20, 0});
  Grid("green", 40, 0.25f, 0);
  auto ice = std::make_shared<PhysicMaterial>(PhysicMaterial{"slick", 0.0f, 0.0f});
  Rigidbody* ball = Ball({0.3f, 0.1f, 0.3f});
  ball->GetComponent<Collider>()->SetSharedMaterial(ice);
  ball->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
  runner.Frames(5);
  ball->SetVelocity({4, 0, 4});
  float maxLift = 0, maxVy = 0;
  for (int i = 0; i < 100; ++i) {
    runner.Frame();
    maxLift = std::max(maxLift, std::abs(ball->position().y - 0.1f));
    maxVy = std::max(maxVy, std::abs(ball->velocity().y));
  }
  Vector3 p = ball->position();
  // 100 steps at 4 units per second cover about 6.7 units from x = 0.3, which stays inside the 10
  // x 10 mesh. A lower value means the ball was slowed down or caught.
  EXPECT_GT(p.x, 6.0f);
  EXPECT_NEAR(p.x, p.z, 1e-3f);  // the diagonal crosses every kind of seam
  EXPECT_LT(maxLift, 0.005f);
  EXPECT_LT(maxVy, 0.05f);
  // The starting speed is sqrt(4 * 4 + 4 * 4) = sqrt(32), and nothing on the way may take any of
  // it.
  EXPECT_NEAR(Magnitude(ball->velocity()), std::sqrt(32.0f), 1e-2f);
}

TEST_F(PhysicsWorldTest, ContinuousDetectionStopsFastBallAtThinWall) {
  Physics::SetGravity({0, 0, 0});
  Box("wall", {0, 0, 2}, {4, 4, 0.02f});
  Rigidbody* ball = Ball({0, 0, 0}, 0.05f);
  ball->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
  // One unit per step against a wall 0.02 thick and a ball 0.1 wide: checking only the end
  // position of each step could miss the wall.
  ball->SetVelocity({0, 0, 60});
  runner.Frames(10);
  EXPECT_LT(ball->position().z, 2.0f);
}

TEST_F(PhysicsWorldTest, ForceModesAndKinematicSwitch) {
  Physics::SetGravity({0, 0, 0});
  Rigidbody* ball = Ball({0, 0, 0});
  ball->SetMass(2);
  ball->AddForce({0, 0, 3}, ForceMode::VelocityChange);
  EXPECT_NEAR(ball->velocity().z, 3, 1e-5f);
  // An impulse is divided by the mass, 2 / 2 = 1, so the speed goes from 3 to 4. The velocity
  // change before it ignored the mass and gave the full 3.
  ball->AddForce({0, 0, 2}, ForceMode::Impulse);
  EXPECT_NEAR(ball->velocity().z, 4, 1e-5f);
  ball->AddForce({0, 0, 120}, ForceMode::Force);  // one step: 120 / 2 / 60
  runner.Frame();
  EXPECT_NEAR(ball->velocity().z, 5, 1e-4f);
  runner.Frame();
  EXPECT_NEAR(ball->velocity().z, 5, 1e-4f);  // forces last one step

  ball->SetIsKinematic(true);
  EXPECT_EQ(Magnitude(ball->velocity()), 0.0f);
  // Has no effect on a kinematic body: the position must be exactly the same three frames later.
  ball->AddForce({0, 0, 5}, ForceMode::VelocityChange);
  Vector3 before = ball->position();
  runner.Frames(3);
  EXPECT_EQ(ball->position(), before);
  // The transform drives a kinematic body, and the body's pose lands in the transform.
  ball->transform().SetPosition({1, 2, 3});
  runner.Frame();
  EXPECT_EQ(ball->position(), Vector3(1, 2, 3));
  ball->SetPosition({4, 5, 6});
  runner.Frame();
  EXPECT_EQ(ball->transform().position(), Vector3(4, 5, 6));

  // Moving the body after its transform: the later move wins, the transform's turn stays.
  const Quaternion turned = Quaternions::Euler(0, 90, 0);
  // Gravity is zero and the body has no speed, so the dynamic pass must hold the same pose as the
  // kinematic one.
  for (bool kinematic : {true, false}) {
    ball->SetIsKinematic(kinematic);
    ball->transform().SetPositionAndRotation({7, 0, 0}, turned);
    ball->SetPosition({8, 0, 0});
    // Read before any step has run: the body must report its new position at once, not the older
    // one from the transform.
    EXPECT_EQ(ball->position(), Vector3(8, 0, 0)) << kinematic;
    runner.Frame();
    EXPECT_EQ(ball->position(), Vector3(8, 0, 0)) << kinematic;
    EXPECT_EQ(ball->transform().position(), Vector3(8, 0, 0)) << kinematic;
    EXPECT_LT(Quaternions::Angle(ball->rotation(), turned), 1e-2f) << kinematic;
  }
}

// Two runs in separate engines must agree bit for bit. The scene mixes a box, a wall and a mesh
// just above the ground, so that different kinds of contact take part.
TEST(PhysicsDeterminismTest, FreshWorldsGiveBitIdenticalPaths) {
  auto run = [] {
    HeadlessRunner runner;
    Physics::SetGravity({0, -20, 0});
    Box("ground", {0, -0.5f, 0}, {20, 1, 20});
    Box("wall", {0, 0.5f, 4}, {20, 1, 0.2f});
    Grid("ramp", 8, 0.5f, 0.001f);
    Rigidbody* ball = Ball({0, 1, 0});
    ball->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
    ball->SetVelocity({1.3f, 2, 7});
    std::vector<Vector3> path;
    for (int i = 0; i < 240; ++i) {
      runner.Frame();
      path.push_back(ball->position());
    }
    return path;
  };
  auto a = run();
  auto b = run();
  ASSERT_EQ(a.size(), b.size());
  // memcmp compares the bits, so even 0.0 against -0.0, which compare equal as floats, would count
  // as a difference.
  for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(std::memcmp(&a[i], &b[i], sizeof(Vector3)), 0) << i;
}

TEST(PhysicsLifetimeTest, DestroyingObjectsAndTheEngineLeavesNothingBehind) {
  {
    // The inner scope ends the first engine before the second runner below is created.
    HeadlessRunner runner;
    Box("ground", {0, -0.5f, 0}, {10, 1, 10});
    Rigidbody* ball = Ball({0, 0.1f, 0});
    auto* log = ball->gameObject().AddComponent<ContactLog>();
    runner.Frames(2);
    // Removing the ground mid-contact must not crash and must not touch a freed collider.
    Destroy(GameObject::Find("ground"));
    runner.Frames(2);
    // The other side of the contact no longer exists, so no exit is reported for it.
    EXPECT_EQ(log->Count("exit:ground"), 0);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 100, LayerMask(1u << Layers::Default)));
    // A collider switched off and on again takes part as before.
    ball->GetComponent<Collider>()->SetEnabled(false);
    // The ground is destroyed and the ball's collider is off, so even a query without a layer mask
    // finds nothing.
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
    ball->GetComponent<Collider>()->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.rigidbody(), ball);
  }
  HeadlessRunner again;  // the first engine and its world are gone; a new one starts clean
  EXPECT_EQ(PhysicsWorld::Current().stepCount(), 0);
}
