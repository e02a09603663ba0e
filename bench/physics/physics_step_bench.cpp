// Physics steps per second for one ball rolling on a hole of 200 boxes and one triangle mesh.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

using namespace engine;

namespace {

void BuildHole(const PhysicMaterialRef& bouncy) {
  // The green: one 32 x 32 mesh of 2,048 triangles.
  constexpr int n = 32;
  constexpr float cell = 0.5f;
  std::vector<Vector3> v;
  std::vector<int> t;
  for (int z = 0; z <= n; ++z)
    for (int x = 0; x <= n; ++x) v.emplace_back(x * cell, 0, z * cell);
  auto at = [](int x, int z) { return z * (n + 1) + x; };
  for (int z = 0; z < n; ++z)
    for (int x = 0; x < n; ++x) {
      t.insert(t.end(), {at(x, z), at(x, z + 1), at(x + 1, z)});
      t.insert(t.end(), {at(x + 1, z), at(x, z + 1), at(x + 1, z + 1)});
    }
  GameObject::Create("green")->AddComponent<MeshCollider>(std::move(v), std::move(t));
  // 200 boxes: a border of wall segments and a field of bumpers.
  const float size = n * cell;
  int boxes = 0;
  for (int i = 0; i < 16; ++i) {
    float s = (i + 0.5f) * size / 16;
    for (Vector3 p : {Vector3(s, 0.25f, -0.25f), Vector3(s, 0.25f, size + 0.25f), Vector3(-0.25f, 0.25f, s),
                      Vector3(size + 0.25f, 0.25f, s)}) {
      auto* go = GameObject::Create("wall");
      go->transform().SetPosition(p);
      go->AddComponent<BoxCollider>(Vector3(size / 16, 0.5f, size / 16))->SetSharedMaterial(bouncy);
      ++boxes;
    }
  }
  for (int i = 0; boxes < 200; ++i, ++boxes) {
    auto* go = GameObject::Create("bumper");
    go->transform().SetPosition({1 + (i % 12) * 1.2f, 0.15f, 1 + (i / 12) * 1.1f});
    go->AddComponent<BoxCollider>(Vector3(0.2f, 0.3f, 0.2f))->SetSharedMaterial(bouncy);
  }
}

void BM_PhysicsStepOneBall(benchmark::State& state) {
  HeadlessRunner runner;
  auto bouncy = std::make_shared<PhysicMaterial>(PhysicMaterial{"bouncy", 0.0f, 1.0f});
  BuildHole(bouncy);
  auto* ball = GameObject::Create("ball");
  ball->layer = Layers::Ball;
  ball->transform().SetPosition({0.6f, 0.1f, 0.6f});
  ball->AddComponent<SphereCollider>(0.1f)->SetSharedMaterial(bouncy);
  auto* rb = ball->AddComponent<Rigidbody>();
  rb->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
  Physics::SetGravity({0, -20, 0});
  rb->SetVelocity({6, 0, 4.3f});
  auto& world = PhysicsWorld::Current();
  for (auto _ : state) world.Step();
  state.SetItemsProcessed(state.iterations());
  state.counters["steps_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PhysicsStepOneBall)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
