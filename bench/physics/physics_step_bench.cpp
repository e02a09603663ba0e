// One physics step of a ball playing on a hole: a green of one 2,048-triangle mesh, a border of
// 64 wall boxes and 136 bumpers, the ball bouncing between them without losing speed. Measured
// through our engine, and in a plain Bullet world of the same shapes, settings and static
// filtering as the reference our engine's own cost is judged against.
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <btBulletDynamicsCommon.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

using namespace engine;

namespace {

// 32 x 32 cells of two triangles make the 2,048 triangles; at 0.5 per cell the green is 16 units
// on a side.
constexpr int GreenCells = 32;
constexpr float CellSize = 0.5f;
constexpr float GreenSize = GreenCells * CellSize;
constexpr float BallRadius = 0.1f;
// The centre is one radius above the green, so the ball starts just touching it.
const Vector3 BallStart{0.6f, BallRadius, 0.6f};
// A speed of about 7.4 in a slanted direction, so the ball meets walls on both axes and bumpers in
// many rows.
const Vector3 BallVelocity{6, 0, 4.3f};

// `size` is the full extent along each axis, not the half extent that Bullet's box shape takes.
struct Piece {
  Vector3 center, size;
};

// `triangles` holds three vertex indices per triangle. The walls are the first 64 boxes and the
// bumpers follow.
struct Hole {
  std::vector<Vector3> vertices;
  std::vector<int> triangles;
  std::vector<Piece> boxes;
};

// Both benchmarks build their world from this one description, so a change here keeps them
// comparable.
Hole MakeHole() {
  Hole h;
  for (int z = 0; z <= GreenCells; ++z)
    for (int x = 0; x <= GreenCells; ++x) h.vertices.emplace_back(x * CellSize, 0, z * CellSize);
  // A row has one more vertex than it has cells, hence the stride of 33: at(2, 1) is 35.
  auto at = [](int x, int z) { return z * (GreenCells + 1) + x; };
  for (int z = 0; z < GreenCells; ++z)
    for (int x = 0; x < GreenCells; ++x) {
      // Both triangles of a cell run in the same winding, which gives them normals pointing up,
      // towards the ball.
      h.triangles.insert(h.triangles.end(), {at(x, z), at(x, z + 1), at(x + 1, z)});
      h.triangles.insert(h.triangles.end(), {at(x + 1, z), at(x, z + 1), at(x + 1, z + 1)});
    }
  // Walls of 16 boxes per side, touching each other at their seams.
  const float segment = GreenSize / 16;
  // A segment is 1 unit long, so the centres lie at 0.5, 1.5 and so on to 15.5. Each wall box
  // reaches 0.25 into the green, which leaves the ball the range from 0.25 to 15.75 on both axes.
  for (int i = 0; i < 16; ++i) {
    float s = (i + 0.5f) * segment;
    for (Vector3 p : {Vector3(s, 0.25f, -0.25f), Vector3(s, 0.25f, GreenSize + 0.25f), Vector3(-0.25f, 0.25f, s),
                      Vector3(GreenSize + 0.25f, 0.25f, s)}) {
      h.boxes.push_back({p, Vector3(segment, 0.5f, segment)});
    }
  }
  // The loop runs until the total is 200, so the number of bumpers follows from the number of
  // walls. They stand in rows of 12: i = 13 is column 1 of row 1, at x 2.2 and z 2.1.
  for (int i = 0; h.boxes.size() < 200; ++i) {
    h.boxes.push_back({{1 + (i % 12) * 1.2f, 0.15f, 1 + (i / 12) * 1.1f}, {0.2f, 0.3f, 0.2f}});
  }
  return h;
}

// Allows half a unit beyond the green on each side and below it, so a ball that tunnels through a
// wall or falls through the mesh is noticed. A position that is not a number fails too, since its
// comparisons are false.
bool OnHole(const Vector3& p) {
  return p.x > -0.5f && p.x < GreenSize + 0.5f && p.z > -0.5f && p.z < GreenSize + 0.5f && p.y > -0.5f;
}

// What the ball's rules do with contacts, reduced to counting them.
struct ContactCounter : Behaviour {
  // Summed over the whole run and divided by the iterations at the end. New and continuing
  // contacts both add to it.
  int64_t contacts = 0;
  void OnCollisionEnter(const Collision& c) override { contacts += c.contactCount(); }
  void OnCollisionStay(const Collision& c) override { contacts += c.contactCount(); }
};

void BM_PhysicsStepOneBall(benchmark::State& state) {
  HeadlessRunner runner;
  const Hole hole = MakeHole();
  // The same friction 0 and restitution 1 that the plain Bullet world sets on its boxes and ball.
  auto bouncy = std::make_shared<PhysicMaterial>(PhysicMaterial{"bouncy", 0.0f, 1.0f});
  GameObject::Create("green")->AddComponent<MeshCollider>(hole.vertices, hole.triangles);
  for (const Piece& piece : hole.boxes) {
    auto* go = GameObject::Create("box");
    go->transform().SetPosition(piece.center);
    go->AddComponent<BoxCollider>(piece.size)->SetSharedMaterial(bouncy);
  }
  auto* ball = GameObject::Create("ball");
  ball->layer = Layers::Ball;
  ball->transform().SetPosition(BallStart);
  ball->AddComponent<SphereCollider>(BallRadius)->SetSharedMaterial(bouncy);
  auto* rb = ball->AddComponent<Rigidbody>();
  auto* counter = ball->AddComponent<ContactCounter>();
  rb->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
  Physics::SetGravity({0, -20, 0});
  rb->SetVelocity(BallVelocity);
  // The world is stepped directly, not through the runner, so the rest of the frame stays out of
  // the measurement.
  auto& world = PhysicsWorld::Current();
  for (auto _ : state) world.Step();
  // Checked after the loop so that it costs nothing per step. A ball that left would meet no
  // contacts and make the steps look cheap.
  if (!OnHole(rb->position())) state.SkipWithError("the ball left the hole");
  state.counters["steps_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["contacts_per_step"] =
      static_cast<double>(counter->contacts) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PhysicsStepOneBall)->MinTime(2.0);

// The same contact correction on the internal edges of the green as our engine makes.
bool AdjustInternalEdge(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int partId0, int index0,
                        const btCollisionObjectWrapper* w1, int partId1, int index1) {
  // Bullet's helper wants the triangle's object first, with that object's own part and index, so
  // the arguments are swapped when the triangle is the second one.
  if (w1->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE) {
    btAdjustInternalEdgeContacts(cp, w1, w0, partId1, index1);
  } else if (w0->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE) {
    btAdjustInternalEdgeContacts(cp, w0, w1, partId0, index0);
  }
  return true;
}

void BM_PlainBulletStepOneBall(benchmark::State& state) {
  const Hole hole = MakeHole();
  // The world keeps pointers to these four objects, so they are declared before it and outlive it.
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher(&configuration);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
  world.setGravity(btVector3(0, -20, 0));
  // Only active objects get their bounding boxes recomputed in each step; the 201 static ones are
  // skipped.
  world.setForceUpdateAllAabbs(false);
  gContactAddedCallback = AdjustInternalEdge;

  std::vector<btVector3> vertices;
  for (const Vector3& v : hole.vertices) vertices.emplace_back(v.x, v.y, v.z);
  std::vector<int> indices = hole.triangles;
  // Refers to the two vectors without copying them, so they must stay alive and unchanged while
  // the shape is in use. The vertex stride is that of btVector3, which has a fourth, unused float.
  btTriangleIndexVertexArray array(static_cast<int>(indices.size() / 3), indices.data(), 3 * sizeof(int),
                                   static_cast<int>(vertices.size()), vertices[0].m_floats, sizeof(btVector3));
  btBvhTriangleMeshShape greenShape(&array, true);
  btTriangleInfoMap edgeInfo;
  // Attaches the edge data to the shape, where the contact callback looks it up, so it has to be
  // generated before the first step.
  btGenerateInternalEdgeInfo(&greenShape, &edgeInfo);

  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  auto addStatic = [&](btCollisionShape* shape, const btVector3& at, float friction, float restitution,
                       int extraFlags) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shape);
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | extraFlags);
    o->setFriction(friction);
    o->setRestitution(restitution);
    // Marks the object as inactive, which is what lets the world skip its bounding box.
    o->forceActivationState(ISLAND_SLEEPING);
    // All bits but the static one: static objects are never paired with each other, though
    // neighbouring wall boxes touch.
    world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    objects.push_back(std::move(o));
  };
  // Our engine's defaults for a collider without a material: friction 0.6, no bounce.
  addStatic(&greenShape, btVector3(0, 0, 0), 0.6f, 0, btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
  for (const Piece& piece : hole.boxes) {
    // Bullet takes half extents: a wall box of 1 x 0.5 x 1 becomes 0.5 x 0.25 x 0.5.
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(piece.size.x, piece.size.y, piece.size.z) * 0.5f));
    addStatic(shapes.back().get(), btVector3(piece.center.x, piece.center.y, piece.center.z), 0, 1, 0);
  }

  btSphereShape ballShape(BallRadius);
  btVector3 inertia;
  ballShape.calculateLocalInertia(1, inertia);
  btRigidBody ball(btRigidBody::btRigidBodyConstructionInfo(1, nullptr, &ballShape, inertia));
  ball.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(BallStart.x, BallStart.y, BallStart.z)));
  // Bullet multiplies the two surfaces' values. Friction with the green is 0.6 x 0 = 0, so the
  // ball slides without slowing, and restitution is 0 x 1 = 0, so it does not hop. Against a box
  // restitution is 1 x 1 = 1 and the speed is kept.
  ball.setFriction(0);
  ball.setRestitution(1);
  // The swept test runs only when one step's motion exceeds this threshold. At about 7.4 units per
  // second a step of 1/60 s covers 0.12, more than the radius of 0.1, so the test is part of the
  // measured cost.
  ball.setCcdMotionThreshold(BallRadius);
  ball.setCcdSweptSphereRadius(0.9f * BallRadius);
  ball.forceActivationState(DISABLE_DEACTIVATION);
  world.addRigidBody(&ball, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  ball.setLinearVelocity(btVector3(BallVelocity.x, BallVelocity.y, BallVelocity.z));

  // With 0 as the maximum number of substeps, Bullet advances exactly one step of the given length
  // per call, with no accumulated time or interpolation.
  for (auto _ : state) world.stepSimulation(1.0f / 60.0f, 0, 1.0f / 60.0f);
  const btVector3& p = ball.getWorldTransform().getOrigin();
  if (!OnHole({p.x(), p.y(), p.z()})) state.SkipWithError("the ball left the hole");
  state.counters["steps_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);

  // The ball and the static objects were declared after the world and are destroyed before it, so
  // they are taken out first. Otherwise the world's destructor would visit freed objects.
  world.removeRigidBody(&ball);
  for (auto& o : objects) world.removeCollisionObject(o.get());
}
BENCHMARK(BM_PlainBulletStepOneBall)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
