/*
 * Checks a group that moves its own object to the weighted centre of its members, and a camera
 * that follows it. One member starts at the origin and the other at x = 10, so the centre's x
 * reads directly as a share of the weights. Changes to members reach the group's position in the
 * next frame, which Centre() runs before reading.
 */
#include "engine/camera/target_group.h"

#include "camera_fixture.h"
#include "engine/camera/transposer.h"

namespace engine::testing_camera {
namespace {

class TargetGroupTest : public CameraTest {
 protected:
  void SetUp() override {
    CameraTest::SetUp();
    group = GameObject::Create("Group")->AddComponent<TargetGroup>();
    a = &GameObject::Create("A")->transform();
    b = &GameObject::Create("B")->transform();
    b->SetPosition({10, 0, 0});
  }
  Vector3 Centre() {
    runner.Frame();
    return group->transform().position();
  }
  TargetGroup* group = nullptr;
  Transform* a = nullptr;
  Transform* b = nullptr;
};

TEST_F(TargetGroupTest, CentreIsTheWeightedAverageOfLiveMembers) {
  group->transform().SetPosition({-1, -1, -1});
  EXPECT_TRUE(group->IsEmpty());
  EXPECT_TRUE(Near(Centre(), {-1, -1, -1})) << "an empty group stays put";

  group->AddMember(a, 1, 0.5f);
  group->AddMember(b, 3, 0.5f);
  // (0 * 1 + 10 * 3) / 4 = 7.5.
  EXPECT_TRUE(Near(Centre(), {7.5f, 0, 0}));

  group->AddMember(b, 1, 2.0f);
  ASSERT_EQ(group->Targets.size(), 2u) << "adding a member again updates it";
  EXPECT_EQ(group->FindMember(b), 1);
  EXPECT_FLOAT_EQ(group->Targets[1].radius, 2.0f);
  EXPECT_TRUE(Near(Centre(), {5, 0, 0}));

  // FindMember gives -1 for a stranger, which the cast would turn into a huge index; a is known to
  // be a member here.
  group->Targets[static_cast<size_t>(group->FindMember(a))].weight = 0;
  EXPECT_TRUE(Near(Centre(), {10, 0, 0})) << "a zero weight does not pull";
  group->Targets[0].weight = 1;

  group->RemoveMember(b);
  EXPECT_EQ(group->FindMember(b), -1);
  EXPECT_EQ(group->FindMember(nullptr), -1);
  EXPECT_TRUE(Near(Centre(), {0, 0, 0}));

  group->AddMember(b, 1, 0);
  // Moved to 4 so the outcomes differ: a dead member still counted at the origin would give 2.
  b->SetPosition({4, 0, 0});
  DestroyImmediate(&a->gameObject());
  EXPECT_TRUE(Near(Centre(), {4, 0, 0})) << "a destroyed member no longer counts";
  DestroyImmediate(&b->gameObject());
  EXPECT_TRUE(group->IsEmpty());
  EXPECT_TRUE(Near(Centre(), {4, 0, 0}));
}

TEST_F(TargetGroupTest, CamerasFollowTheGroupsCentreAndRotationInTheSameFrame) {
  auto* vcam = MakeVcam("Group camera", {0, 0, 0});
  auto* body = vcam->gameObject().AddComponent<Transposer>();
  body->Damping = Vector3(0);
  body->FollowOffset = {0, 0, -5};
  vcam->Follow = &group->transform();
  group->AddMember(a, 1, 1);
  group->AddMember(b, 1, 1);
  // Settles the camera on the old centre, so the next frame has to cover the whole move at once.
  runner.Frame();

  a->SetPosition({0, 0, 10});
  b->SetPosition({10, 0, 10});
  group->transform().SetRotation(Quaternions::Euler(0, 90, 0));  // the group's own rotation is set by hand
  runner.Frame();
  EXPECT_TRUE(Near(group->transform().position(), {5, 0, 10}));
  EXPECT_NEAR(group->transform().eulerAngles().y, 90.0f, 1e-3f) << "updating the centre keeps the rotation";
  // The centre is (5, 0, 10); the offset (0, 0, -5) turned by 90 degrees becomes (-5, 0, 0), which
  // gives (0, 0, 10).
  EXPECT_TRUE(Near(Shown(), {0, 0, 10})) << "behind the group as it faces +x, without a frame of lag";
}

}  // namespace
}  // namespace engine::testing_camera
