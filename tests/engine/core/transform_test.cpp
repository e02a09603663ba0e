/*
 * Compares the world pose a Transform reports with one worked out afresh from the local values of
 * its whole parent chain. A table of changes moves, turns, scales or reparents objects in a small
 * hierarchy, with a read before the change so that an outdated kept value would be noticed. A
 * second test checks that a watcher called during an ancestor's move already reads the new pose.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

using namespace engine;

namespace {

// The world pose worked out from the local values up the chain, with nothing kept between reads.
Matrix4x4 FreshLocalToWorld(const Transform& t) {
  // With column vectors the rightmost factor acts first: scale, then rotation, then translation.
  // The results are compared exactly, so a different grouping of the same product could fail
  // through rounding alone.
  Matrix4x4 local = glm::translate(Matrix4x4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                    glm::scale(Matrix4x4(1.0f), t.localScale());
  return t.parent() ? FreshLocalToWorld(*t.parent()) * local : local;
}
Quaternion FreshRotation(const Transform& t) {
  return t.parent() ? FreshRotation(*t.parent()) * t.localRotation() : t.localRotation();
}
// Multiplies component by component and ignores rotation. A grandparent scale of (2, 0.5, 3) over
// a parent scale of 1.5 gives (3, 0.75, 4.5) for the parent.
Vector3 FreshLossyScale(const Transform& t) {
  return t.parent() ? FreshLossyScale(*t.parent()) * t.localScale() : t.localScale();
}

void ExpectFreshWorldPose(const Transform& t) {
  Matrix4x4 m = FreshLocalToWorld(t);
  EXPECT_EQ(t.localToWorldMatrix(), m);
  EXPECT_EQ(t.worldToLocalMatrix(), glm::inverse(m));
  EXPECT_EQ(t.rotation(), FreshRotation(t));
  EXPECT_EQ(t.lossyScale(), FreshLossyScale(t));
  // The local position is a point in the parent's space, so the parent's matrix applies to it. The
  // 1 in the fourth component lets the parent's translation count.
  Vector3 p = t.parent() ? Vector3(FreshLocalToWorld(*t.parent()) * Vector4(t.localPosition(), 1.0f)) : t.localPosition();
  EXPECT_EQ(t.position(), p);
}

class TransformTest : public ::testing::Test {
 protected:
  HeadlessRunner runner;
};

// Records the pose its transform has at the moment it is told of a change.
struct PoseRecorder : TransformWatcher {
  std::vector<Vector3> positions;
  // Reads inside the call on purpose: a notification sent before the kept pose is marked outdated
  // would record the old position.
  void TransformChanged(Transform& t) override { positions.push_back(t.position()); }
};

}  // namespace

// The world pose is kept between reads; every way of moving the transform or one of its ancestors
// must show in the next read of a descendant.
TEST_F(TransformTest, ChildWorldPoseFollowsEveryChangeAboveIt) {
  struct Case {
    std::string name;
    std::function<void(Transform& grand, Transform& parent, Transform& child, Transform& other)> change;
    // False merely skips the check for a changed matrix. It does not demand an equal one, since
    // keeping a pose across a reparent may round differently.
    bool childMoves = true;
  };
  const std::vector<Case> cases = {
      {"grandparent local position", [](auto& g, auto&, auto&, auto&) { g.SetLocalPosition({4, -2, 7}); }},
      {"parent local rotation", [](auto&, auto& p, auto&, auto&) { p.SetLocalEulerAngles({10, 75, -30}); }},
      {"grandparent local scale", [](auto& g, auto&, auto&, auto&) { g.SetLocalScale({2, 0.5f, 3}); }},
      {"grandparent world position", [](auto& g, auto&, auto&, auto&) { g.SetPosition({-9, 1, 2}); }},
      {"parent world rotation", [](auto&, auto& p, auto&, auto&) { p.SetRotation(Quaternions::Euler({0, 0, 45})); }},
      {"grandparent rotated around a point",
       [](auto& g, auto&, auto&, auto&) { g.RotateAround({1, 0, 0}, Vectors::up, 90); }},
      {"child local position", [](auto&, auto&, auto& c, auto&) { c.SetLocalPosition({0, 3, 0}); }},
      {"child moved to another parent", [](auto&, auto&, auto& c, auto& o) { c.SetParent(&o, false); }},
      {"parent moved to another parent", [](auto&, auto& p, auto&, auto& o) { p.SetParent(&o, false); }},
      {"parent moved to the root keeping its pose", [](auto&, auto& p, auto&, auto&) { p.SetParent(nullptr); }, false},
      {"new parent moved after reparenting",
       [](auto&, auto&, auto& c, auto& o) {
         c.SetParent(&o);
         // This read stores the pose under the new parent. Without it the pose might still be
         // outdated from the reparenting, and a missed notification from the new parent would go
         // unseen.
         c.localToWorldMatrix();
         o.SetLocalPosition({0, 0, -6});
       }},
      {"old parent moved after reparenting",
       [](auto&, auto& p, auto& c, auto& o) {
         c.SetParent(&o);
         // Again stores the pose first. The old parent's move afterwards must leave the child's
         // pose in agreement with its new chain.
         c.localToWorldMatrix();
         p.SetLocalPosition({8, 8, 8});
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // New objects for each case, so one case's reparenting cannot affect the next.
    Transform& grand = GameObject::Create("grand")->transform();
    Transform& parent = GameObject::Create("parent", &grand)->transform();
    Transform& child = GameObject::Create("child", &parent)->transform();
    Transform& other = GameObject::Create("other")->transform();
    grand.SetLocalPosition({1, 2, 3});
    grand.SetLocalEulerAngles({0, 30, 0});
    parent.SetLocalPosition({0, 1, 0});
    parent.SetLocalScale({1.5f, 1.5f, 1.5f});
    child.SetLocalPosition({2, 0, 0});
    other.SetLocalPosition({-5, 0, 1});
    other.SetLocalEulerAngles({20, 0, 0});
    // Read everything first so the change has to replace what is kept.
    ExpectFreshWorldPose(child);
    // A copy, because a reference could show the new matrix after the change.
    Matrix4x4 before = child.localToWorldMatrix();

    c.change(grand, parent, child, other);

    ExpectFreshWorldPose(child);
    ExpectFreshWorldPose(parent);
    if (c.childMoves) {
      EXPECT_NE(child.localToWorldMatrix(), before);
    }
  }
}

TEST_F(TransformTest, WatcherToldOfAnAncestorMoveReadsTheNewPose) {
  Transform& root = GameObject::Create("root")->transform();
  // The object in between means the news of the root's move has to travel two levels down.
  Transform& leaf = GameObject::Create("leaf", &GameObject::Create("mid", &root)->transform())->transform();
  leaf.SetLocalPosition({1, 0, 0});
  PoseRecorder recorder;
  // Attached after the leaf's own move, so that move is not among the recorded positions.
  leaf.SetWatcher(&recorder);
  EXPECT_EQ(leaf.position(), Vector3(1, 0, 0));

  root.SetLocalPosition({0, 5, 0});

  // One entry, so one notification for one move, and it holds the sum of (0, 5, 0) and (1, 0, 0).
  EXPECT_EQ(recorder.positions, (std::vector<Vector3>{{1, 5, 0}}));
  // The recorder is a local and disappears before the fixture's runner, so the leaf must not keep
  // pointing to it.
  leaf.SetWatcher(nullptr);
}
