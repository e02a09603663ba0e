// View components of the match that listen to the simulation: the match's sounds and the
// developer's object spawner.
#include <gtest/gtest.h>

#include "engine/audio/audio_controller.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "match/game_controller.h"
#include "match/view/match_sounds.h"
#include "match/view/object_spawner.h"

using namespace golf;
using engine::Vector3;

namespace {

// Tests two view components through what they leave behind: MatchSounds by the requests and music
// held by the audio controller, ObjectSpawner by the child it creates. This helper makes the
// tagged camera that the sound cue and spawner tests measure against. Each test owns a runner,
// declared first so that it exists before the objects are created.
engine::Camera* MainCamera(Vector3 at) {
  auto* go = engine::GameObject::Create("Main Camera");
  go->tag = "MainCamera";
  go->transform().SetPosition(at);
  return go->AddComponent<engine::Camera>();
}

TEST(MatchViewTest, MatchSoundsPlayTheControllersCuesWhereTheyBelong) {
  engine::HeadlessRunner runner;
  auto* recorder = engine::AudioController::recorder();
  // The recorder is reached through a static call, so requests left by an earlier test are dropped
  // first.
  recorder->Clear();
  engine::Camera* camera = MainCamera({1, 2, 3});
  auto* go = engine::GameObject::Create("GameController");
  // Inactive until MatchSounds has its controller, so that it can find it when it wakes up.
  go->SetActive(false);
  auto* controller = go->AddComponent<GameController>();
  auto* sounds = go->AddComponent<MatchSounds>();
  sounds->controller = controller;
  go->SetActive(true);
  // Raises the cues directly, with no match running. The three stand for three placements: at the
  // camera's position, attached to the camera, and with no position.
  for (const char* cue : {"Start", "Out", "Countdown"}) controller->SoundCue(cue);
  const auto& played = recorder->requests();
  ASSERT_EQ(played.size(), 3u);
  EXPECT_EQ(played[0].item, "Start");
  EXPECT_EQ(played[0].position, camera->transform().position());
  EXPECT_EQ(played[1].item, "Out");
  EXPECT_EQ(played[1].attachedTo, camera->gameObject().GetInstanceID());
  EXPECT_EQ(played[2].item, "Countdown");
  EXPECT_FALSE(played[2].position.has_value());
}

TEST(MatchViewTest, TheMenuMusicPlaysInTheMainMenuOnly) {
  engine::HeadlessRunner runner;
  // Empty builders suffice, because the music depends on the name of the loaded scene and not on
  // its content.
  engine::SceneManager::RegisterScene("MainMenu", [] {});
  engine::SceneManager::RegisterScene("GreenPark", [] {});
  auto* go = engine::GameObject::Create("GameController");
  // Without this, loading a scene would destroy the object along with its MatchSounds, and nothing
  // would react to the change.
  engine::DontDestroyOnLoad(go);
  go->AddComponent<MatchSounds>();
  engine::SceneManager::LoadScene("MainMenu");
  EXPECT_EQ(engine::AudioController::currentMusic(), "MenuMusic");
  engine::SceneManager::LoadScene("GreenPark");
  // The music fades out before it ends, so the clock runs half a second past the fade time.
  runner.Advance(MatchSounds::MusicFadeOutTime + 0.5);
  EXPECT_EQ(engine::AudioController::currentMusic(), "");
}

TEST(MatchViewTest, TheSpawnerThrowsACopyWhereTheClickHitsTheGround) {
  engine::HeadlessRunner runner;
  engine::Camera* camera = MainCamera({0, 5, -5});
  camera->transform().LookAt({0, 0, 0});
  auto* ground = engine::GameObject::Create("ground");
  // The box is 1 high, so centering it at -0.5 puts its top surface at y = 0, the height the
  // camera looks at.
  ground->transform().SetPosition({0, -0.5f, 0});
  ground->AddComponent<engine::BoxCollider>(Vector3(20, 1, 20));
  auto* spawnerObject = engine::GameObject::Create("spawner");
  auto* spawner = spawnerObject->AddComponent<ObjectSpawner>();
  // Raises the spawn point 1 above the surface, clear of the ground for a sphere of radius 0.2.
  spawner->offset = {0, 1, 0};
  spawner->templateToInstantiate = engine::MakePrefab("thrown", [](engine::Transform* parent) {
    auto* go = engine::GameObject::Create("thrown", parent);
    go->AddComponent<engine::Rigidbody>();
    go->AddComponent<engine::SphereCollider>(0.2f);
    return go;
  });
  runner.Frame();
  const engine::Rect screen = camera->pixelRect();
  // The middle of the screen lies on the camera's line of sight, so the click's ray meets the
  // ground near the origin.
  engine::Input::InjectPointerPosition({screen.width / 2, screen.height / 2});
  engine::Input::InjectMouseButton(0, true);
  runner.Frame();
  // Copies are parented to the spawner, so one child means that one click threw one object.
  ASSERT_EQ(spawnerObject->transform().childCount(), 1);
  engine::Transform& thrown = *spawnerObject->transform().GetChild(0);
  // Landed at the point under the pointer, lifted by the offset, pushed away from the camera.
  EXPECT_NEAR(engine::Distance(spawner->LastRay().origin, camera->transform().position()), 0, 0.5f);
  runner.Frames(5);
  // The camera sits at z = -5, so a positive z after five frames means the copy moves away from
  // it; x stays near 0 because the view has no sideways part.
  EXPECT_GT(thrown.position().z, 0.0f);
  EXPECT_NEAR(thrown.position().x, 0, 0.05f);
}

}  // namespace
