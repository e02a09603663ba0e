// A warm physics step allocates nothing of ours, callbacks included. Counts every operator new of
// this test binary (Bullet's own pools allocate through malloc and are not counted).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
// The standard library's temporary buffers use the nothrow form: it must come from the same heap.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  ++allocations;
  return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

using namespace engine;

namespace {

// Listens to every kind of callback without allocating itself.
struct Listener : Behaviour, PhysicsStepListener {
  int calls = 0;
  void OnCollisionEnter(const Collision& c) override { calls += c.contactCount(); }
  void OnCollisionStay(const Collision& c) override { calls += c.contactCount(); }
  void OnCollisionExit(const Collision&) override { ++calls; }
  void OnTriggerEnter(Collider&) override { ++calls; }
  void OnTriggerStay(Collider&) override { ++calls; }
  void OnTriggerExit(Collider&) override { ++calls; }
  void OnPhysicsStepDone() override { ++calls; }
};

GameObject* Box(Vector3 at, Vector3 size, bool trigger, const PhysicMaterialRef& material) {
  auto* go = GameObject::Create("box");
  go->transform().SetPosition(at);
  auto* box = go->AddComponent<BoxCollider>(size);
  box->SetIsTrigger(trigger);
  box->SetSharedMaterial(material);
  return go;
}

}  // namespace

TEST(PhysicsStepAllocationTest, AWarmStepWithContactsAndTriggersAllocatesNothing) {
  HeadlessRunner runner;
  Physics::SetGravity({0, -20, 0});
  auto bouncy = std::make_shared<PhysicMaterial>(PhysicMaterial{"bouncy", 0, 1});
  Box({0, -0.5f, 0}, {10, 1, 10}, false, nullptr);
  // A box of walls to bounce in, and a zone the ball keeps crossing.
  for (Vector3 at : {Vector3(0, 0.5f, 3), Vector3(0, 0.5f, -3)}) Box(at, {6, 1, 0.5f}, false, bouncy);
  for (Vector3 at : {Vector3(3, 0.5f, 0), Vector3(-3, 0.5f, 0)}) Box(at, {0.5f, 1, 6}, false, bouncy);
  auto* zone = Box({0, 0.5f, 0}, {1, 1, 1}, true, nullptr);
  auto* ball = GameObject::Create("ball");
  ball->transform().SetPosition({0.3f, 0.1f, 0.2f});
  ball->AddComponent<SphereCollider>(0.1f)->SetSharedMaterial(bouncy);
  auto* rb = ball->AddComponent<Rigidbody>();
  rb->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
  auto* listener = ball->AddComponent<Listener>();
  auto* zoneListener = zone->AddComponent<Listener>();
  auto& world = PhysicsWorld::Current();
  world.AddStepListener(*listener);
  rb->SetVelocity({5, 0, 3.7f});
  for (int i = 0; i < 600; ++i) world.Step();  // buffers grow to their working size
  const long before = allocations.load();
  const int callsBefore = listener->calls + zoneListener->calls;
  const int zoneCallsBefore = zoneListener->calls;
  for (int i = 0; i < 600; ++i) world.Step();
  EXPECT_EQ(allocations.load() - before, 0);
  EXPECT_GT(listener->calls + zoneListener->calls - callsBefore, 600);  // the steps did deliver
  EXPECT_GT(zoneListener->calls - zoneCallsBefore, 0);  // triggers too
  world.RemoveStepListener(*listener);
}
