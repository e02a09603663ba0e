#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_controller.h"
#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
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

TEST(BallShotTest, ShotFromSandOrSnowIsLiftedByFortyFiveDegreesWithItsOwnForceAndSound) {
  struct Case {
    const char* name;
    float lane;
    bool (BallPhysics::*inPatch)() const;
    std::vector<std::string> sounds;
  } cases[] = {
      {"sand", TestCourse::SandLane, &BallPhysics::IsInSand, {"Hit_Bunker", "Hit_Soft"}},
      {"snow", TestCourse::SnowLane, &BallPhysics::IsInSnow, {"Hit_Snow"}},
  };
  for (const auto& c : cases) {
    engine::HeadlessRunner runner;
    TestCourse course;
    // Unlike the defaults, the two maxima differ, so the test sees which one a shot uses.
    course.ball->maxSandHitForce = 6;
    course.PlaceBall(course.Tee(c.lane, 4));
    runner.Frames(2);
    course.ball->HitBall({0, 0, 1}, 0.6f);
    ASSERT_TRUE(runner.RunUntil([&] { return !course.ball->IsMoving() && (course.ball->*c.inPatch)(); }, 300)) << c.name;
    engine::AudioController::recorder()->Clear();
    course.ball->HitBall({2, 0, 0}, 0.5f);
    Vector3 v = course.ball->Rigidbody()->velocity();
    EXPECT_NEAR(v.y, v.x, 1e-4f) << c.name;
    EXPECT_NEAR(engine::Magnitude(v), 3.0f, 1e-4f) << c.name;
    EXPECT_EQ(engine::AudioController::recorder()->playedItems(), c.sounds) << c.name;
    EXPECT_TRUE(course.ball->IsInAir()) << c.name;
    // And it really leaves the ground.
    float restY = course.ball->transform().position().y, maxY = restY;
    for (int i = 0; i < 10; ++i) {
      runner.Frame();
      maxY = std::max(maxY, course.ball->transform().position().y);
    }
    EXPECT_GT(maxY - restY, 0.04f) << c.name;
  }
}

TEST_F(BallPhysicsTest, PlacingOnGroundReachesTenUnitsDownAndSeesThroughTriggers) {
  course.ball->SetPosition({0, 5, 3}, true);
  EXPECT_NEAR(course.ball->transform().position().y, TestCourse::BallRadius, 1e-4f);
  course.ball->SetPosition({0, 12, 3}, true);
  EXPECT_EQ(course.ball->transform().position(), Vector3(0, 12, 3));
  EXPECT_EQ(body().position(), Vector3(0, 12, 3));
  // Bunker, snow patch and the cup's magnet and finish volumes are no ground to stand on.
  for (Vector3 at : {course.Tee(TestCourse::SandLane, 10), course.Tee(TestCourse::SnowLane, 10),
                     course.Tee(TestCourse::CupLane, TestCourse::CupZ)}) {
    course.ball->SetPosition(at + Vector3(0, 2, 0), true);
    EXPECT_NEAR(course.ball->transform().position().y, TestCourse::BallRadius, 1e-4f) << at.x;
  }
}

TEST_F(BallPhysicsTest, IceKeepsTheOrdinaryStopThreshold) {
  course.PlaceBall(course.Tee(TestCourse::IceLane, 2));
  runner.Frames(2);
  // A first roll to rest on the ice, so the measured shot starts with the ice flag set.
  course.ball->HitBall({0, 0, 1}, 0.02f);
  ASSERT_TRUE(runner.RunUntil([&] { return !course.ball->IsPhysicsActive(); }, 120));
  ASSERT_TRUE(course.ball->IsOnIce());
  course.ball->HitBall({0, 0, 1}, 0.035f);  // 0.35 units/s, 0.01 lost per step
  std::vector<float> speeds;
  for (int i = 0; i < 100 && course.ball->IsPhysicsActive(); ++i) {
    runner.Frame();
    speeds.push_back(Speed());
  }
  ASSERT_FALSE(course.ball->IsPhysicsActive());
  // Frozen after two steps that started at or below the ground's 0.1, not the ice's loss: the
  // last moving speed is still about 0.08.
  ASSERT_GE(speeds.size(), 3u);
  EXPECT_EQ(speeds.back(), 0.0f);
  EXPECT_GT(speeds[speeds.size() - 2], 0.07f);
  EXPECT_LE(speeds[speeds.size() - 2], 0.1f);
}

namespace {
// Starts the ball flying with the given velocity, as a shot would.
void Launch(BallPhysics& ball, Vector3 at, Vector3 velocity) {
  ball.SetPosition(at, false);
  ball.SetIsPhysicsActive(true);
  ball.Rigidbody()->SetVelocity(velocity);
}
}  // namespace

TEST(BallWallTest, WallTopIsGroundAndAWallSideReflectsEvenInFlight) {
  struct Case {
    const char* name;
    Vector3 at, velocity;
    bool longFlight;  // more than 32 airborne steps when it touches
    bool side;        // reaches the wall's side rather than its top
  } cases[] = {
      // Top of the wall (y = 1): a short drop lands, a long one bounces like on ground.
      {"short drop on top", {0, 1.6f, TestCourse::WallZ + 0.5f}, {0, 0, 0}, false, false},
      {"long drop on top", {0, 5, TestCourse::WallZ + 0.5f}, {0, 0, 0}, true, false},
      // The side reflects whatever came before: rolling in, a short flight, a long one.
      {"rolling", {0, TestCourse::BallRadius, TestCourse::WallZ - 1}, {0, 0, 6}, false, true},
      {"short flight", {0, 1.2f, TestCourse::WallZ - 1.5f}, {0, 0, 6}, false, true},
      {"long flight", {0, 0.6f, TestCourse::WallZ - 3}, {0, 7, 8}, true, true},
  };
  for (const auto& c : cases) {
    engine::HeadlessRunner runner;
    TestCourse course;
    BallPhysics& ball = *course.ball;
    int wallBounces = 0;
    auto sub = ball.BallWallBounced.Subscribe([&](Vector3, Vector3) { ++wallBounces; });
    Launch(ball, c.at, c.velocity);
    Vector3 before{0}, after{0};
    int airborne = -1, wasAirborne = 0;
    for (int i = 0; i < 120 && airborne < 0; ++i) {
      before = ball.Rigidbody()->velocity();
      wasAirborne = ball.InAirFrames();
      runner.Frame();
      after = ball.Rigidbody()->velocity();
      // Falling, only a contact can slow the fall. A flying ball's step counts one more airborne
      // step before its contacts come in.
      if (wallBounces > 0 || (!c.side && after.y > before.y)) airborne = wasAirborne > 0 ? wasAirborne + 1 : 0;
    }
    ASSERT_GE(airborne, 0) << c.name;
    ASSERT_EQ(airborne > BallPhysics::MinBounceInAirFrames, c.longFlight) << c.name << " airborne " << airborne;
    const bool bounces = c.side || c.longFlight;
    EXPECT_EQ(wallBounces, bounces ? 1 : 0) << c.name;
    // The step's loss comes first: the air's while flying, the ground's while rolling.
    float s = engine::Magnitude(before);
    float kept = (s - (wasAirborne > 0 ? 0.2f : 0.1f)) / s;
    if (c.side) {
      EXPECT_NEAR(after.z, -0.6f * before.z * kept, 1e-3f) << c.name;
    } else if (bounces) {
      EXPECT_NEAR(after.y, -0.6f * before.y * kept, 1e-3f) << c.name;
    } else {
      EXPECT_LT(std::abs(after.y), 0.4f) << c.name;  // landed, not sent back up
    }
    sub.Dispose();
  }
}

TEST_F(BallPhysicsTest, MagnetDrawsInABallPassingBesideTheCup) {
  // The pull reaches further than the capture volume, as on the real cups.
  course.magnet->radius = 1;
  // Half a unit beside the cup, rolling past it along +z at 3 units/s.
  course.PlaceBall(course.Tee(TestCourse::CupLane + 0.5f, TestCourse::CupZ - 1));
  runner.Frames(2);
  course.ball->HitBall({0, 0, 1}, 0.3f);
  float minVx = 0;
  for (int i = 0; i < 20; ++i) {
    runner.Frame();
    minVx = std::min(minVx, body().velocity().x);
  }
  // Across its path towards the cup (-x); without a pull it rolls straight.
  EXPECT_LT(minVx, -0.3f);
  EXPECT_TRUE(course.magnet->MagnetEnabled());  // passed by, never captured
}

namespace {
// A bunker with a low ridge inside, beside the course's lanes, built before or after the course's
// ground: the order decides which of a step's contacts the engine would report first.
struct BunkerCourse {
  static constexpr float Lane = -7;
  static constexpr float Entry = 3;  // the bunker spans z 3..7
  engine::HeadlessRunner runner;
  std::optional<TestCourse> course;
  BallPhysics* ball = nullptr;
  explicit BunkerCourse(bool bunkerFirst) {
    engine::GameObject* bunker = bunkerFirst ? Bunker() : nullptr;
    course.emplace();
    auto* ridge = engine::GameObject::Create("ridge");
    ridge->transform().SetPosition({Lane, 0, Entry + 0.3f});
    ridge->transform().SetEulerAngles({45, 0, 0});
    ridge->AddComponent<engine::BoxCollider>(Vector3(2, 0.1f, 0.1f))->SetSharedMaterial(course->ground);
    if (!bunkerFirst) bunker = Bunker();
    bunker->GetComponent<engine::BoxCollider>()->SetSharedMaterial(course->sand);
    ball = course->ball;
  }
  static engine::GameObject* Bunker() {
    auto* go = engine::GameObject::Create("bunker");
    go->transform().SetPosition({Lane, 0.25f, Entry + 2});
    go->AddComponent<engine::BoxCollider>(Vector3(2, 0.5f, 4))->SetIsTrigger(true);
    return go;
  }
};
}  // namespace

TEST(BallSandTest, DroppedIntoTheBunkerItLandsWithoutABounceWhateverTheBuildOrder) {
  for (bool bunkerFirst : {false, true}) {
    BunkerCourse c(bunkerFirst);
    int groundBounces = 0;
    auto sub = c.ball->BallGroundBounced.Subscribe([&](Vector3, Vector3) { ++groundBounces; });
    c.ball->SetPosition({BunkerCourse::Lane, 4, BunkerCourse::Entry + 3}, false);
    c.ball->HitBall({0, 0, 0}, 0);
    float maxVyAfterLanding = -1e9f;
    bool landed = false;
    for (int i = 0; i < 120; ++i) {
      float vy = c.ball->Rigidbody()->velocity().y;
      c.runner.Frame();
      float now = c.ball->Rigidbody()->velocity().y;
      landed = landed || now > vy;
      if (landed) maxVyAfterLanding = std::max(maxVyAfterLanding, now);
    }
    ASSERT_TRUE(landed) << bunkerFirst;
    EXPECT_EQ(groundBounces, 0) << bunkerFirst;
    EXPECT_LT(maxVyAfterLanding, 0.5f) << bunkerFirst;
    sub.Dispose();
  }
}

TEST(BallSandTest, RollingIntoTheBunkerOverARidgeItCannotHopWhateverTheBuildOrder) {
  for (bool bunkerFirst : {false, true}) {
    BunkerCourse c(bunkerFirst);
    c.course->PlaceBall(c.course->Tee(BunkerCourse::Lane, BunkerCourse::Entry - 1.5f));
    c.runner.Frames(2);
    c.ball->HitBall({0, 0, 1}, 1);
    float maxVy = 0;
    for (int i = 0; i < 60; ++i) {
      c.runner.Frame();
      if (c.ball->transform().position().z > BunkerCourse::Entry + 0.1f) {
        maxVy = std::max(maxVy, c.ball->Rigidbody()->velocity().y);
      }
    }
    EXPECT_GT(c.ball->transform().position().z, BunkerCourse::Entry + 0.3f) << bunkerFirst;
    EXPECT_LT(maxVy, 0.1f) << bunkerFirst;
  }
}

TEST(BallWallTest, FullPowerShotIntoTheSeamBetweenTwoWallBoxesComesBack) {
  // Shots of every strength, from starts spread over one step's travel, straight at the seam.
  for (float tension : {0.6f, 0.8f, 0.9f, 1.0f}) {
    for (int start = 0; start < 6; ++start) {
      engine::HeadlessRunner runner;
      TestCourse course;
      const float wallZ = 10;
      for (float x : {-1.0f, 1.0f}) {
        auto* go = engine::GameObject::Create("wall box");
        go->transform().SetPosition({x, 0.5f, wallZ + 0.5f});
        go->AddComponent<engine::BoxCollider>(Vector3(2, 1, 1))->SetSharedMaterial(course.walls);
      }
      course.PlaceBall(course.Tee(TestCourse::GroundLane, wallZ - 2 - 0.03f * static_cast<float>(start)));
      runner.Frames(2);
      int bounces = 0;
      auto sub = course.ball->BallWallBounced.Subscribe([&](Vector3, Vector3) { ++bounces; });
      course.ball->HitBall({0, 0, 1}, tension);
      float maxZ = 0;
      for (int i = 0; i < 90; ++i) {
        runner.Frame();
        maxZ = std::max(maxZ, course.ball->transform().position().z);
      }
      EXPECT_LT(maxZ, wallZ) << tension << " " << start;
      EXPECT_EQ(bounces, 1) << tension << " " << start;
      EXPECT_LT(course.ball->transform().position().z, wallZ - 0.2f) << tension << " " << start;  // sent back
      sub.Dispose();
    }
  }
}
