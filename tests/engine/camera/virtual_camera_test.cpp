#include "camera_fixture.h"
#include "engine/camera/composer.h"
#include "engine/camera/transposer.h"

namespace engine::testing_camera {
namespace {

class VirtualCameraTest : public CameraTest {
 protected:
  // Follows the target at (0, 2, -5) in world axes and looks at it.
  VirtualCamera* MakeFollower(float positionDamping, float aimDamping) {
    auto* vcam = MakeVcam("Follower", {0, 0, 0});
    auto* body = vcam->gameObject().AddComponent<Transposer>();
    body->Binding = BindingMode::WorldSpace;
    body->FollowOffset = {0, 2, -5};
    body->Damping = Vector3(positionDamping);
    auto* aim = vcam->gameObject().AddComponent<Composer>();
    aim->HorizontalDamping = aim->VerticalDamping = aimDamping;
    vcam->Follow = target;
    vcam->LookAt = target;
    return vcam;
  }
};

// Moves its object in LateUpdate, like the pivots the cameras follow.
class LateMover : public Behaviour {
 public:
  Vector3 step{1, 0, 0};
  void LateUpdate() override { transform().Translate(step, Space::World); }
};

TEST_F(VirtualCameraTest, FollowDampsUnlessThePreviousStateIsForgotten) {
  auto* vcam = MakeFollower(1.0f, 0.0f);
  runner.Frame();
  EXPECT_TRUE(Near(Shown(), {0, 2, -5})) << "a camera just activated jumps to its place";

  target->SetPosition({10, 0, 0});
  runner.Frame();
  EXPECT_GT(Shown().x, 0.0f);
  EXPECT_LT(Shown().x, 2.0f) << "damped";
  runner.Frames(59);
  EXPECT_NEAR(Shown().x, 9.9f, 0.01f) << "one damping time leaves 1 % of the gap";

  target->SetPosition({20, 0, 0});
  vcam->PreviousStateIsValid = false;
  runner.Frame();
  EXPECT_TRUE(Near(Shown(), {20, 2, -5}));
  EXPECT_TRUE(vcam->PreviousStateIsValid) << "forgetting lasts one update";
  EXPECT_TRUE(Near(brain->transform().forward(), Normalized(Vector3(0, -2, 5)), 1e-4f))
      << "looks at the target";

  // Off and on again also jumps: the old pose is stale.
  vcam->gameObject().SetActive(false);
  target->SetPosition({30, 0, 0});
  runner.Frame();
  vcam->gameObject().SetActive(true);
  runner.Frame();
  EXPECT_TRUE(Near(Shown(), {30, 2, -5}));
}

TEST_F(VirtualCameraTest, LockedOffsetTurnsWithTheTargetsHeading) {
  auto* vcam = MakeFollower(0.0f, 0.0f);
  auto* body = vcam->GetComponent<Transposer>();
  body->Binding = BindingMode::LockToTargetWithWorldUp;
  body->YawDamping = 0.5f;
  target->SetEulerAngles({0, 90, 0});
  runner.Frame();
  EXPECT_TRUE(Near(Shown(), {-5, 2, 0})) << "behind a target that faces +x";

  target->SetEulerAngles({30, 180, 0});  // pitch does not tip the offset
  runner.Frame();
  EXPECT_GT(Shown().z, 0.0f);
  EXPECT_LT(Shown().z, 5.0f) << "the turn is damped";
  runner.Frames(60);
  EXPECT_TRUE(Near(Shown(), {0, 2, 5}, 0.05f));
}

TEST_F(VirtualCameraTest, AimDampsTowardsTheTargetWithoutRolling) {
  MakeFollower(0.0f, 0.5f);
  runner.Frame();
  auto lookedAngle = [&] { return Angle(brain->transform().forward(), target->position() - Shown()); };
  EXPECT_LT(lookedAngle(), 1e-2f);

  // The target jumps sideways and up while the camera keeps its spot.
  FindObjectOfType<Transposer>()->FollowOffset = {-4, 0, -5};
  target->SetPosition({4, 2, 0});
  runner.Frame();
  float first = lookedAngle();
  EXPECT_GT(first, 1.0f) << "damped";
  runner.Frames(30);
  EXPECT_LT(lookedAngle(), first * 0.02f) << "one damping time later it is nearly centred";
  EXPECT_NEAR(brain->transform().right().y, 0.0f, 1e-5f) << "no roll";
}

TEST_F(VirtualCameraTest, FollowsTargetsMovedInLateUpdateTheSameFrame) {
  MakeFollower(0.0f, 0.0f);
  // Created after the brain, so its LateUpdate runs after the brain's object would.
  target->gameObject().AddComponent<LateMover>();
  runner.Frames(3);
  EXPECT_TRUE(Near(Shown(), target->position() + Vector3(0, 2, -5)));
}

}  // namespace
}  // namespace engine::testing_camera
