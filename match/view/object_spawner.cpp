/*
 * On a left click, casts a ray from the main camera through the pointer and, at the hit point,
 * creates a copy of the template under this object and pushes its rigidbody horizontally.
 */
#include "match/view/object_spawner.h"

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"

namespace golf {

// Replaces any authored mask, so the ray meets only the Default layer.
void ObjectSpawner::Start() { layerMask = engine::LayerMask::GetMask({"Default"}); }

void ObjectSpawner::Update() {
  if (!engine::Input::GetMouseButtonDown(0)) return;
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  ray2 = camera->ScreenPointToRay(engine::Input::mousePosition());
  engine::RaycastHit hit;
  if (!templateToInstantiate || !engine::Physics::Raycast(ray2, hit, MaxRayDistance, layerMask)) return;
  engine::GameObject* spawned =
      engine::Instantiate(templateToInstantiate, hit.point + offset, engine::Quaternions::Identity(), &transform());
  if (!spawned) return;
  spawned->SetActive(true);
  if (auto* body = spawned->GetComponentInChildren<engine::Rigidbody>()) {
    engine::Vector3 push = ray2.direction;
    // Not normalized again: a unit ray 60 degrees below the horizon keeps half the force.
    push.y = 0;
    body->AddForce(push * force, engine::ForceMode::Force);
  }
}

}  // namespace golf
