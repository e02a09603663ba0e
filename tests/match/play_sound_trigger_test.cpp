#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_controller.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "match/view/play_sound_trigger.h"

using namespace golf;
using engine::Vector3;

namespace {

// Balls roll without gravity or friction past (or into) one marked box, so their speed at the
// touch is the speed they were given.
struct SoundCourse {
  engine::HeadlessRunner runner;
  engine::GameObject* camera = engine::GameObject::Create("camera");
  PlaySoundTrigger* sound = nullptr;
  engine::PhysicMaterialRef bouncy = std::make_shared<engine::PhysicMaterial>(engine::PhysicMaterial{"bouncy", 0, 1});

  explicit SoundCourse(bool trigger, bool playOnce) {
    engine::AudioController::recorder()->Clear();
    engine::Physics::SetGravity({0, 0, 0});
    camera->tag = "MainCamera";
    camera->transform().SetPosition({0, 5, -5});
    camera->AddComponent<engine::Camera>();
    auto* box = engine::GameObject::Create("marked");
    box->transform().SetPosition({0, 0, 2});
    auto* collider = box->AddComponent<engine::BoxCollider>(Vector3(4, 1, 1));
    collider->SetIsTrigger(trigger);
    collider->SetSharedMaterial(bouncy);
    sound = box->AddComponent<PlaySoundTrigger>();
    sound->playOnce = playOnce;
    runner.Frame();  // Start finds the camera
  }

  // A ball from x at z = 0 towards the box at the given speed; runs until it has passed or
  // bounced back.
  void Roll(float x, float speed, bool playerBall) {
    auto* ball = engine::GameObject::Create("ball");
    if (playerBall) ball->tag = "PlayerBall";
    ball->layer = engine::Layers::Ball;
    ball->transform().SetPosition({x, 0, 0});
    ball->AddComponent<engine::SphereCollider>(0.1f)->SetSharedMaterial(bouncy);
    auto* rb = ball->AddComponent<engine::Rigidbody>();
    rb->SetVelocity({0, 0, speed});
    runner.RunUntil([&] { return rb->position().z > 3 || rb->velocity().z < 0; }, 600);
    runner.Frames(2);
  }

  const std::vector<engine::AudioPlayRequest>& Played() const { return engine::AudioController::recorder()->requests(); }
};

}  // namespace

TEST(PlaySoundTriggerTest, TheBallTouchingTheObjectSoundsLouderTheFasterItIs) {
  struct Case {
    bool trigger;
    float speed;
    float volume;
  } cases[] = {{true, 2, 0.4f}, {true, 8, 1.0f}, {false, 3, 0.6f}};
  for (auto c : cases) {
    SoundCourse course(c.trigger, false);
    course.Roll(0, c.speed, true);
    ASSERT_EQ(course.Played().size(), 1u) << c.trigger << " " << c.speed;
    const auto& played = course.Played().front();
    EXPECT_EQ(played.item, "Ball_Impact_Ground");
    EXPECT_NEAR(played.volume, c.volume, 0.02f) << c.trigger << " " << c.speed;
    // Heard where the player is: at the camera, following it.
    EXPECT_EQ(played.attachedTo, course.camera->GetInstanceID());
  }
}

TEST(PlaySoundTriggerTest, OnlyThePlayersBallSoundsAndAPlayOnceObjectIsSpentByAnyTouch) {
  {
    SoundCourse course(true, false);
    course.Roll(-1, 3, false);  // an opponent's or any other body
    EXPECT_TRUE(course.Played().empty());
    course.Roll(0, 3, true);
    course.Roll(1, 3, true);
    EXPECT_EQ(course.Played().size(), 2u);
  }
  {
    SoundCourse course(true, true);
    course.Roll(-1, 3, false);
    course.Roll(0, 3, true);
    EXPECT_TRUE(course.Played().empty());
  }
  {
    SoundCourse course(true, true);
    course.Roll(0, 3, true);
    course.Roll(1, 3, true);
    EXPECT_EQ(course.Played().size(), 1u);
  }
}
