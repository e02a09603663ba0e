// A hole's camera rig: pivots that follow and face the ball, and the point-of-interest grabber.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/target_group.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "match/view/camera_poi.h"
#include "match/view/camera_poi_auto_grabber.h"
#include "match/view/level_vcam_settings.h"
#include "match/view/look_pivot.h"

namespace golf {
namespace {

using engine::GameObject;
using engine::Quaternions::Euler;
using engine::Quaternions::EulerAngles;
using engine::Vector3;

// Moves a ball or a grabber by hand, runs a frame and reads back where the pivots stand and face
// and what the camera group holds. The pivot tests share ballTransform as the target to follow or
// turn to. PoiGrabberTest extends the fixture with a grabber that collects nearby points into a
// TargetGroup. The runner is declared before ballTransform so that it exists when that initializer
// creates its object.
class CameraRigTest : public ::testing::Test {
 protected:
  LookPivot* MakePivot(const char* name, const Vector3& at) {
    auto* go = GameObject::Create(name);
    go->transform().SetPosition(at);
    auto* pivot = go->AddComponent<LookPivot>();
    pivot->Origin = &go->transform();
    return pivot;
  }
  static float Yaw(const engine::Transform& t) { return EulerAngles(t.rotation()).y; }

  engine::HeadlessRunner runner;
  engine::Transform* ballTransform = &GameObject::Create("Ball")->transform();
};

TEST_F(CameraRigTest, BallPivotFollowsTheBallWithItsOffsetInItsOwnFrame) {
  LookPivot* pivot = MakePivot("Ball pivot", {0, 0, 0});
  pivot->keepPosition = true;
  pivot->setLookRotation = false;
  pivot->positionOffset = {0, 0.5f, 1};
  // The yaw of 90° turns the offset {0, 0.5, 1} into {1, 0.5, 0}; added to the ball at {3, 0.1, 4}
  // that gives {4, 0.6, 4}.
  pivot->transform().SetRotation(Euler(0, 90, 0));
  pivot->SetPositionTarget(ballTransform);
  ballTransform->SetPosition({3, 0.1f, 4});
  runner.Frame();
  EXPECT_LT(engine::Distance(pivot->transform().position(), {4, 0.6f, 4}), 1e-4f) << "forward is +x after 90°";
}

TEST_F(CameraRigTest, CupPivotTurnsItsYawSoTheBallIsAQuarterTurnAway) {
  struct Case {
    const char* what;
    Vector3 ball;
    Vector3 lookOffset;
    float yaw;  // expected, degrees
  };
  // The yaw is the bearing from pivot to ball plus 90 plus lookOffset.y. The third case has the
  // ball at bearing 0, so 0 + 90 + 30 = 120, and the offset's x of 20 has no effect. In the last
  // case the ball is about 0.14 away; were it used, the yaw would become 135 instead of staying at
  // 45.
  const Case cases[] = {
      {"ball ahead", {0, 3, 10}, {0, 0, 0}, 90},  // height does not count; the pivot never pitches
      {"ball to the right", {10, 0, 0}, {0, 0, 0}, 180},
      {"with an offset", {0, 0, 10}, {20, 30, 0}, 120},
      {"ball inside the radius limit: keeps its facing", {0.1f, 0, 0.1f}, {0, 0, 0}, 45},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LookPivot* pivot = MakePivot("Cup", {0, 0, 0});
    pivot->transform().SetRotation(Euler(0, 45, 0));
    pivot->useLookDamping = false;
    pivot->lookOffset = c.lookOffset;
    pivot->SetLookTarget(ballTransform);
    ballTransform->SetPosition(c.ball);
    runner.Frame();
    EXPECT_NEAR(Yaw(pivot->transform()), c.yaw, 1e-2f);
    EXPECT_NEAR(EulerAngles(pivot->transform().rotation()).x, 0.0f, 1e-3f);
    // Pivots from earlier cases would otherwise keep turning to the shared ball.
    engine::Destroy(&pivot->gameObject());
  }

  // Damped, it turns part of the way per frame.
  LookPivot* damped = MakePivot("Damped", {0, 0, 0});
  damped->lookDamping = 6;  // a tenth of the way per frame at 60 frames per second
  damped->SetLookTarget(ballTransform);
  ballTransform->SetPosition({0, 0, 10});
  runner.Frame();
  EXPECT_NEAR(Yaw(damped->transform()), 9.0f, 0.5f);
}

TEST_F(CameraRigTest, InitPlacesAndTurnsThePivotsAtOnceForTheStartPosition) {
  LookPivot* follow = MakePivot("Ball pivot", {0, 0, 0});
  follow->keepPosition = true;
  follow->setLookRotation = false;
  follow->positionOffset = {0, 1, 0};
  LookPivot* cup = MakePivot("Cup", {0, 0, 20});
  cup->lookOffset = {0, 10, 0};
  // No frame is run: Init itself must place and turn the pivots. From {0, 0, 20} the position {20,
  // 0, 20} bears 90, so the yaw is 90 + 90 + 10 = 190, though damping was not switched off here.
  cup->Init({20, 0, 20});
  follow->Init({5, 0, 5});
  EXPECT_LT(engine::Distance(follow->transform().position(), {5, 1, 5}), 1e-4f);
  EXPECT_NEAR(Yaw(cup->transform()), 190.0f, 1e-2f) << "no damping, offset included";
}

TEST_F(CameraRigTest, LevelRigPointsItsPivotsAtTheBall) {
  auto* go = GameObject::Create("Rig");
  auto* rig = go->AddComponent<LevelVCamSettings>();
  rig->ballPivot = MakePivot("Ball pivot", {0, 0, 0});
  rig->poiAutoGrabber = MakePivot("Grabber", {0, 0, 0});
  rig->finishPoi = MakePivot("Cup", {0, 0, 0});
  // The two followers get the ball as position target, the cup's pivot as look target. Only this
  // wiring is checked, as no frame runs.
  rig->Init(ballTransform);
  EXPECT_EQ(rig->BallPivot()->PositionTargetTransform.get(), ballTransform);
  EXPECT_EQ(rig->poiAutoGrabber->PositionTargetTransform.get(), ballTransform);
  EXPECT_EQ(rig->FinishPoi()->LookTargetTransform.get(), ballTransform);
}

class PoiGrabberTest : public CameraRigTest {
 protected:
  // Each point has a reach of 2 and lies 3 from the origin, where the grabber starts, so it begins
  // out of reach of both. It is activated only once its group and radius are set.
  void SetUp() override {
    group = GameObject::Create("Group")->AddComponent<engine::TargetGroup>();
    a = MakePoi("A", {3, 0, 0}, 2, Euler(0, 90, 0), false);
    cup = MakePoi("Cup", {-3, 0, 0}, 1, Euler(0, 180, 0), true);
    auto* go = GameObject::Create("Grabber");
    go->SetActive(false);
    grabber = go->AddComponent<CameraPOIAutoGrabber>();
    grabber->targetGroup = group;
    grabber->radius = 1;
    go->SetActive(true);
    inits = CameraPOIAutoGrabber::IsInited().Subscribe([this] { ++initCount; });
    finish = CameraPOIAutoGrabber::FinishPoiCaptured().Subscribe([this](bool v) { finishEvents.push_back(v); });
  }
  // Both events are static and their callbacks capture this, so a subscription left behind would
  // call into a destroyed fixture.
  void TearDown() override {
    inits.Dispose();
    finish.Dispose();
  }
  CameraPOI* MakePoi(const char* name, const Vector3& at, float weight, engine::Quaternion rotation, bool isCup) {
    auto* go = GameObject::Create(name);
    go->transform().SetPosition(at);
    go->transform().SetRotation(rotation);
    auto* poi = go->AddComponent<CameraPOI>();
    poi->weight = weight;
    poi->radius = 1;
    poi->finishPoi = isCup;
    return poi;
  }
  // -1 marks a point that is not in the group, which tells it from a member of weight 0.
  float WeightOf(const CameraPOI* poi) const {
    int i = group->FindMember(&poi->CachedTransform());
    return i < 0 ? -1.0f : group->Targets[static_cast<size_t>(i)].weight;
  }
  void MoveTo(const Vector3& at) {
    grabber->transform().SetPosition(at);
    runner.Frame();
  }

  engine::TargetGroup* group = nullptr;
  CameraPOI* a = nullptr;
  CameraPOI* cup = nullptr;
  CameraPOIAutoGrabber* grabber = nullptr;
  int initCount = 0;
  std::vector<bool> finishEvents;
  engine::Subscription inits, finish;
};

TEST_F(PoiGrabberTest, PointsJoinWeightedByClosenessAndLeaveOutOfReach) {
  MoveTo({10, 0, 0});
  EXPECT_TRUE(group->Targets.empty());
  // Reach is 2 (grabber 1 + point 1): at distance 1, d² = 1 of r² = 4 → closeness 0.75.
  MoveTo({2, 0, 0});
  EXPECT_NEAR(WeightOf(a), 0.75f * 2, 1e-5f);
  EXPECT_EQ(initCount, 1);
  MoveTo({3, 0, 0});
  EXPECT_NEAR(WeightOf(a), 2.0f, 1e-5f) << "full weight on top of the point";
  EXPECT_NEAR(Yaw(group->transform()), 90.0f, 1e-2f) << "turned to the only point's facing";
  MoveTo({10, 0, 0});
  EXPECT_LT(WeightOf(a), 0.0f);
  EXPECT_TRUE(grabber->CapturedTargets().empty());
  EXPECT_EQ(initCount, 1) << "once per enabling";
  EXPECT_TRUE(finishEvents.empty());
}

TEST_F(PoiGrabberTest, TheCupPointIsReportedOnceOnArrivalAndOnceOnLeaving) {
  MoveTo({-3, 0, 0});  // captured and inited in the same pass: no report yet
  EXPECT_TRUE(finishEvents.empty());
  // The grabber stays where it is; this only runs another pass, in which the held-back report
  // arrives.
  MoveTo({-3, 0, 0});
  MoveTo({-2.5f, 0, 0});  // still near: no second report
  EXPECT_EQ(finishEvents, std::vector<bool>{true});
  EXPECT_TRUE(CameraPOIAutoGrabber::CapturedFinishPOI());
  MoveTo({0, 0, 0});
  EXPECT_EQ(finishEvents, (std::vector<bool>{true, false}));
  EXPECT_FALSE(CameraPOIAutoGrabber::CapturedFinishPOI());
}

TEST_F(PoiGrabberTest, TheGroupTurnsTowardsTheWeightedFacingOfItsPoints) {
  // Halfway between both points, with a reach that holds both.
  grabber->radius = 4;
  // The reach is now 5 and each point is 3 away, so closeness is 1 - 9/25 = 0.64 and the weights
  // are 1.28 and 0.64.
  MoveTo({0, 0, 0});
  MoveTo({0, 0, 0});
  // A (weight 2, facing 90°) and the cup (weight 1, facing 180°), equally close: mostly A's way.
  float yaw = Yaw(group->transform());
  // The exact blend is left open; the bounds only rule out a group that takes one point's facing
  // alone.
  EXPECT_GT(yaw, 90.0f);
  EXPECT_LT(yaw, 180.0f);
}

}  // namespace
}  // namespace golf
