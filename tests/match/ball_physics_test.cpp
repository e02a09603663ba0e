#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio_controller.h"
#include "engine/core/engine.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "test_course.h"

using namespace golf;
using golf::testing::TestCourse;
using engine::Vector3;

namespace {

// Added before BallPhysics on the ball, so it sees the state the ball's own handler sees.
struct AirProbe : engine::Behaviour {
  BallPhysics* ball = nullptr;
  int framesAtFirstContact = -1;
  void OnCollisionEnter(const engine::Collision&) override {
    if (framesAtFirstContact < 0) framesAtFirstContact = ball->InAirFrames();
  }
};

class BallPhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (auto* r = engine::AudioController::recorder()) r->Clear();
  }
  engine::Rigidbody& body() { return *course.ball->Rigidbody(); }
  float Speed() { return engine::Magnitude(body().velocity()); }
  std::vector<std::string> Played() { return engine::AudioController::recorder()->playedItems(); }

  engine::HeadlessRunner runner;
  TestCourse course;
};

}  // namespace

TEST(BallSurfaceTest, SpeedLossPerStepDependsOnTheSurface) {
  struct Surface {
    const char* name;
    float lane;
    float (*next)(float);
  } surfaces[] = {
      {"ground", TestCourse::GroundLane, [](float s) { return s - 0.1f; }},
      {"ice", TestCourse::IceLane, [](float s) { return s - 0.01f; }},
      {"sand", TestCourse::SandLane, [](float s) { return s * 0.8f; }},
      {"snow", TestCourse::SnowLane, [](float s) { return s * 0.8f; }},
  };
  for (const auto& surface : surfaces) {
    engine::HeadlessRunner fresh;
    TestCourse c;
    // Tee off on ground and roll into the patch, which starts at z = 6 (ice covers the lane).
    c.PlaceBall(c.Tee(surface.lane, 4));
    fresh.Frames(2);
    c.ball->HitBall({0, 0, 1}, 1.0f);
    ASSERT_TRUE(fresh.RunUntil([&] { return c.ball->transform().position().z > 6.5f; }, 120))
        << surface.name << " stopped at " << c.ball->transform().position().z << " y " << c.ball->transform().position().y;
    fresh.Frames(2);
    for (int i = 0; i < 3; ++i) {
      float s = engine::Magnitude(c.ball->Rigidbody()->velocity());
      fresh.Frame();
      EXPECT_NEAR(engine::Magnitude(c.ball->Rigidbody()->velocity()), surface.next(s), 2e-4f) << surface.name << " " << i;
    }
  }
}

TEST_F(BallPhysicsTest, StopsAfterTwoSlowStepsAndReportsOnce) {
  course.PlaceBall(course.Tee(TestCourse::GroundLane));
  runner.Frames(2);
  // A ball that has rested after a roll knows it is on the ground: no airborne first step.
  course.ball->HitBall({0, 0, 1}, 0.02f);
  ASSERT_TRUE(runner.RunUntil([&] { return !course.ball->IsPhysicsActive(); }, 60));
  int stopped = 0;
  auto sub = course.ball->BallStopped.Subscribe([&](Vector3) { ++stopped; });
  course.ball->HitBall({0, 0, 1}, 0.035f);  // 0.35 units/s
  std::vector<float> speeds;
  for (int i = 0; i < 6; ++i) {
    runner.Frame();
    speeds.push_back(Speed());
    if (stopped) break;
  }
  // 0.35 → 0.25 → 0.15 → 0.05 → 0 (first slow step) → frozen at the end of the second.
  ASSERT_EQ(speeds.size(), 5u);
  EXPECT_NEAR(speeds[2], 0.05f, 1e-4f);
  EXPECT_EQ(stopped, 1);
  EXPECT_FALSE(course.ball->IsPhysicsActive());
  EXPECT_FALSE(course.ball->IsMoving());
  runner.Frames(30);
  EXPECT_EQ(stopped, 1);
  EXPECT_GE(speeds[3], 0.0f);
  sub.Dispose();
}

TEST(BallBounceTest, GroundBounceNeedsMoreThan32AirborneSteps) {
  bool saw32 = false, saw33 = false;
  for (float height = 0.9f; height < 1.6f; height += 0.01f) {
    engine::HeadlessRunner fresh;
    TestCourse c;
    engine::GameObject& go = c.ball->gameObject();
    auto* probe = go.AddComponent<AirProbe>();
    // The probe must hear contacts before the ball does: move the ball's component behind it.
    engine::Destroy(c.ball);
    fresh.Frame();
    auto* ball = go.AddComponent<BallPhysics>();
    ball->groundPhysicsMaterial = c.ground;
    probe->ball = ball;
    ball->SetPosition({0, height, 2}, false);
    bool bounced = false;
    auto sub = ball->BallGroundBounced.Subscribe([&](Vector3, Vector3) { bounced = true; });
    ball->HitBall({0, 0, 0}, 0);
    float vyBefore = 0;
    for (int i = 0; i < 120 && probe->framesAtFirstContact < 0; ++i) {
      vyBefore = ball->Rigidbody()->velocity().y;
      fresh.Frame();
    }
    ASSERT_GE(probe->framesAtFirstContact, 0);
    EXPECT_EQ(bounced, probe->framesAtFirstContact > BallPhysics::MinBounceInAirFrames) << height;
    if (bounced) {
      EXPECT_NEAR(ball->Rigidbody()->velocity().y, 0.6f * (std::abs(vyBefore) - 0.2f), 1e-3f);
    }
    saw32 |= probe->framesAtFirstContact == 32;
    saw33 |= probe->framesAtFirstContact == 33;
    sub.Dispose();
  }
  EXPECT_TRUE(saw32);
  EXPECT_TRUE(saw33);
}

TEST_F(BallPhysicsTest, WallReflectsSideHitsWithSixTenths) {
  course.PlaceBall(course.Tee(TestCourse::GroundLane, TestCourse::WallZ - 2));
  int bounces = 0;
  Vector3 normal{0};
  auto sub = course.ball->BallWallBounced.Subscribe([&](Vector3, Vector3 n) {
    ++bounces;
    normal = n;
  });
  runner.Frames(2);
  course.ball->HitBall({0, 0, 1}, 1);
  float vzBefore = 0;
  for (int i = 0; i < 60 && bounces == 0; ++i) {
    vzBefore = body().velocity().z;
    runner.Frame();
  }
  ASSERT_EQ(bounces, 1);
  EXPECT_NEAR(normal.z, -1.0f, 1e-3f);
  EXPECT_NEAR(body().velocity().z, -0.6f * (vzBefore - 0.1f), 1e-3f);
  runner.Frames(5);
  EXPECT_EQ(bounces, 1);
  sub.Dispose();
}

TEST_F(BallPhysicsTest, ShotSoundFollowsTension) {
  struct Case {
    float tension;
    const char* sound;
  } cases[] = {{0.64f, "Hit_Soft"}, {0.65f, "Hit_Med"}, {0.94f, "Hit_Med"}, {0.95f, "Hit_Hard"}};
  for (auto c : cases) {
    engine::AudioController::recorder()->Clear();
    course.ball->HitBall({0, 0, 1}, c.tension);
    EXPECT_EQ(Played(), std::vector<std::string>{c.sound}) << c.tension;
  }
}

TEST_F(BallPhysicsTest, ShotFromSandIsLiftedByFortyFiveDegrees) {
  course.PlaceBall(course.Tee(TestCourse::SandLane, 7));
  runner.Frames(2);
  course.ball->HitBall({0, 0, 1}, 0.3f);
  ASSERT_TRUE(runner.RunUntil([&] { return !course.ball->IsMoving() && course.ball->IsInSand(); }, 300));
  engine::AudioController::recorder()->Clear();
  course.ball->HitBall({2, 0, 0}, 0.5f);
  Vector3 v = body().velocity();
  EXPECT_NEAR(v.y, v.x, 1e-4f);
  EXPECT_NEAR(engine::Magnitude(v), 5.0f, 1e-4f);
  EXPECT_EQ(Played(), (std::vector<std::string>{"Hit_Bunker", "Hit_Soft"}));
  EXPECT_TRUE(course.ball->IsInAir());
}

TEST_F(BallPhysicsTest, PlacingOnGroundReachesTenUnitsDown) {
  course.ball->SetPosition({0, 5, 3}, true);
  EXPECT_NEAR(course.ball->transform().position().y, TestCourse::BallRadius, 1e-4f);
  course.ball->SetPosition({0, 12, 3}, true);
  EXPECT_EQ(course.ball->transform().position(), Vector3(0, 12, 3));
  EXPECT_EQ(body().position(), Vector3(0, 12, 3));
}

TEST_F(BallPhysicsTest, MagnetCapturesWithTenPercentAndReenablesTwoSecondsAfterExit) {
  course.PlaceBall(course.Tee(TestCourse::CupLane, TestCourse::CupZ - 1.5f));
  runner.Frames(2);
  course.ball->HitBall({0, 0, 1}, 0.6f);
  float speedBefore = 0;
  for (int i = 0; i < 120 && course.magnet->MagnetEnabled(); ++i) {
    speedBefore = Speed();
    runner.Frame();
  }
  ASSERT_FALSE(course.magnet->MagnetEnabled());
  // The capture step also lost the ground's 0.1 before the contact came in.
  EXPECT_NEAR(Speed(), 0.1f * (speedBefore - 0.1f), 0.02f);
  // Take the ball out of the magnet: the 2 s start when it leaves.
  course.ball->SetPosition(course.Tee(TestCourse::GroundLane, 3), false);
  runner.Frame();
  runner.Advance(1.9);
  EXPECT_FALSE(course.magnet->MagnetEnabled());
  runner.Advance(0.2);
  EXPECT_TRUE(course.magnet->MagnetEnabled());
}
