/*
 * Builds a small hole from JSON text and checks both the resulting objects and how a ball moves on
 * them. The fixture parses LaneHole, lets HoleBuilder turn it into a Level and keeps the HoleParts
 * reported on the way. The first test inspects those parts; the others place a ball, hit it and
 * step the engine until it stops, finishes or runs out of frames. Builder and ball use the same
 * shared surface materials, which lets pieces be told apart by comparing material pointers.
 */
#include "content/holes/hole_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "content/holes/hole_file.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "match/ball_magnet.h"
#include "match/ball_physics.h"
#include "match/level.h"
#include "match/respawn_collider.h"
#include "match/respawn_trigger.h"
#include "match/trigger_enter_event.h"

namespace golf {
namespace {

using engine::Vector3;

// A lane of two floors meeting at z = 0, a green with the cup at its far end, a wall, a bunker
// on a floor of its own, a pond and the void's volume under it all.
constexpr const char* LaneHole = R"({
  "version": 2, "name": "Lane", "levelTime": 25,
  "pieces": [
    {"name": "Near", "surface": "ground", "position": [0, -0.1, -3], "size": [3, 0.2, 6]},
    {"name": "Far", "surface": "ground", "position": [0, -0.1, 2], "size": [3, 0.2, 4]},
    {"name": "Wall", "surface": "walls", "position": [-1.65, 0.15, 0], "size": [0.3, 0.3, 15]},
    {"name": "BunkerFloor", "surface": "ground", "position": [4, -0.1, 0], "size": [2, 0.2, 2]},
    {"name": "Bunker", "surface": "sand", "position": [4, 0.1, 0], "size": [2, 0.2, 2]},
    {"name": "Pond", "surface": "out", "position": [-4, -0.3, 0], "size": [2, 0.2, 2]},
    {"name": "Tree", "shape": "cylinder", "surface": "scenery", "position": [6, 0, 6]}
  ],
  "startPositions": [[-1, 0.05, -5], [-0.6, 0.05, -5], [-0.2, 0.05, -5], [0.2, 0.05, -5], [0.6, 0.05, -5], [1, 0.05, -5]],
  "cup": {"position": [0, 0, 5.5]},
  "outOfBounds": [{"position": [0, -3, 0], "size": [40, 1, 40]}],
  "camera": {"heading": 10, "pointsOfInterest": [{"position": [0, 0, 2]}]}
})";

class HoleBuilderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto hole = std::make_shared<const HoleDefinition>(HoleFile::Parse(LaneHole, "lane.json"));
    // The parts arrive only through this callback, so they are copied into the fixture for the
    // tests to read later.
    root = HoleBuilder::Build(hole, surfaces, nullptr, [this](const HoleParts& p) { parts = p; });
    level = root->GetComponent<Level>();
    level->SetIsVisible(true);
  }

  // The game's ball, resting on the ground at `at`.
  BallPhysics* Ball(Vector3 at) {
    auto* b = engine::GameObject::Create("Ball");
    // The object stays inactive while it is put together, so its components wake up only once the
    // collider, tag and surface materials are all in place.
    b->SetActive(false);
    b->tag = "PlayerBall";
    b->layer = engine::Layers::Ball;
    b->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    b->AddComponent<engine::SphereCollider>(0.1f)->SetSharedMaterial(surfaces.ground);
    auto* ball = b->AddComponent<BallPhysics>();
    ball->groundPhysicsMaterial = surfaces.ground;
    ball->wallsPhysicsMaterial = surfaces.walls;
    ball->icePhysicsMaterial = surfaces.ice;
    ball->sandPhysicsMaterial = surfaces.sand;
    ball->snowPhysicsMaterial = surfaces.snow;
    b->SetActive(true);
    // The ball is put half a unit above the wanted spot and given a frame before use. The tests
    // count on its centre then lying at y = 0.1, its radius, above a floor whose top is at 0.
    ball->SetPosition(at + Vector3(0, 0.5f, 0), true);
    runner.Frame();
    return ball;
  }

  // Declared first, so the engine exists before SetUp builds anything and outlives the pointers
  // below, which do not own their objects.
  engine::HeadlessRunner runner;
  const CourseSurfaces& surfaces = CourseSurfaces::Shared();
  engine::GameObject* root = nullptr;
  Level* level = nullptr;
  HoleParts parts;
};

TEST_F(HoleBuilderTest, TheLevelHasEveryPartOfTheFile) {
  EXPECT_EQ(level->LevelName(), "Lane");
  EXPECT_EQ(level->LevelTime(), 25);
  ASSERT_EQ(level->StartPositionCount(), 6);
  EXPECT_EQ(level->GetStartPosition(5), Vector3(1, 0.05f, -5));
  EXPECT_EQ(level->finishTriggers.size(), 1u);
  EXPECT_EQ(level->magnets.size(), 1u);
  EXPECT_EQ(level->respawnColliders.size(), 1u);
  EXPECT_EQ(level->respawnTriggers.size(), 1u);
  EXPECT_EQ(level->LevelVCamSettings(), parts.cameraRig);
  // The pieces keep the order of the file, which the indices below rely on: 4 is the bunker, 5 the
  // pond and 6 the tree.
  EXPECT_EQ(parts.pieces.size(), 7u);
  EXPECT_EQ(parts.pointsOfInterest.size(), 2u) << "the cup's own and the authored one";
  EXPECT_TRUE(root->activeSelf()) << "activated after dressing";

  // Every ground piece, the green and the pit make one walkable mesh.
  int groundMeshes = 0;
  for (auto& c : level->colliders) {
    // Both conditions are needed: the cast leaves out box colliders, and the material leaves out
    // meshes of other surfaces. The file has three ground pieces, yet the result must be one mesh.
    if (dynamic_cast<engine::MeshCollider*>(c.get()) && c->sharedMaterial() == surfaces.ground) ++groundMeshes;
  }
  EXPECT_EQ(groundMeshes, 1);
  auto* bunker = parts.pieces[4]->GetComponent<engine::BoxCollider>();
  ASSERT_NE(bunker, nullptr);
  // The bunker is a trigger, so the ball passes into it and rests on the floor piece beneath
  // instead of on top of the sand box.
  EXPECT_TRUE(bunker->isTrigger());
  EXPECT_EQ(bunker->sharedMaterial(), surfaces.sand);
  EXPECT_NE(parts.pieces[5]->GetComponent<RespawnCollider>(), nullptr);
  EXPECT_EQ(parts.pieces[6]->GetComponent<engine::Collider>(), nullptr) << "scenery has no collider";
}

TEST_F(HoleBuilderTest, ABallRollsFlatAcrossTheSeamsOfTheFloorAndTheGreen) {
  // The lane reaches to x = 1.5, so at 1.1 the ball, with radius 0.1, stays on it and rolls well
  // clear of the cup at x = 0.
  BallPhysics* ball = Ball({1.1f, 0, -3});
  ball->HitBall({0, 0, 1}, 1.0f);
  float highest = 0, widest = 0;
  bool crossed = false;
  // Ends when the ball comes to rest, or after 240 frames so that a ball that never stops cannot
  // hang the test.
  for (int i = 0; i < 240 && ball->IsPhysicsActive(); ++i) {
    runner.Frame();
    const Vector3 p = ball->transform().position();
    highest = std::max(highest, std::abs(p.y - 0.1f));
    widest = std::max(widest, std::abs(p.x - 1.1f));
    // Near ends at z = 0 and Far at 2 + 4 / 2 = 4. Starting from -3, a ball beyond 4.2 has
    // therefore crossed the joint between the floors and the end of the second one.
    crossed = crossed || p.z > 4.2f;
  }
  EXPECT_TRUE(crossed) << "reached the green";
  EXPECT_LT(highest, 0.01f) << "no hop at a seam";
  EXPECT_LT(widest, 0.01f) << "no turn at a seam";
}

TEST_F(HoleBuilderTest, ASlowBallAtTheCupDropsOntoTheFinishVolume) {
  bool finished = false;
  // One subscription serves all three shots, which is why the flag is cleared at the start of each
  // round.
  level->Finished.Subscribe([&](Level&, TriggerEnterEvent&) { finished = true; });
  // From just reaching the cup to a ball that would roll three units past it.
  for (float tension : {0.28f, 0.45f, 0.6f}) {
    SCOPED_TRACE(tension);
    finished = false;
    // The cup is at z = 5.5, so each shot has 1.2 units to roll.
    BallPhysics* ball = Ball({0, 0, 4.3f});
    ball->HitBall({0, 0, 1}, tension);
    // Waits for whichever comes first: the finish, the ball at rest, or 600 frames. Only the flag
    // afterwards tells success from a ball that stopped short.
    runner.RunUntil([&] { return finished || !ball->IsPhysicsActive(); }, 600);
    EXPECT_TRUE(finished) << "stopped at " << ball->transform().position().z;
    // Each round makes its own ball, so the old one must be gone before the next is hit.
    engine::Destroy(&ball->gameObject());
    runner.Frames(200);  // the magnet is back on two seconds after the ball left
  }
}

}  // namespace
}  // namespace golf
