#pragma once
// A main camera with a brain, virtual cameras placed by hand, and a target object to follow.
#include <gtest/gtest.h>

#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"

namespace engine::testing_camera {

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* go = GameObject::Create("Main Camera");
    go->tag = "MainCamera";
    camera = go->AddComponent<Camera>();
    brain = go->AddComponent<CameraBrain>();
    target = &GameObject::Create("Target")->transform();
  }
  // A camera without stages stays where its object is.
  VirtualCamera* MakeVcam(const char* name, const Vector3& position, int priority = 10) {
    auto* go = GameObject::Create(name);
    go->transform().SetPosition(position);
    auto* vcam = go->AddComponent<VirtualCamera>();
    vcam->Priority = priority;
    return vcam;
  }
  // Switches the way the game does: every camera off, then the new one on.
  void SwitchTo(VirtualCamera* next, std::initializer_list<VirtualCamera*> all) {
    for (auto* v : all) v->gameObject().SetActive(false);
    next->gameObject().SetActive(true);
  }
  Vector3 Shown() const { return brain->transform().position(); }

  HeadlessRunner runner;
  Camera* camera = nullptr;
  CameraBrain* brain = nullptr;
  Transform* target = nullptr;
};

inline ::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected,
                                       float tolerance = 1e-3f) {
  if (Distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x << ", "
         << expected.y << ", " << expected.z << ")";
}

}  // namespace engine::testing_camera
