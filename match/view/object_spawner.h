#pragma once
// Developer tool for test scenes: a click throws a copy of a template into the scene where the
// pointer hits the ground, pushed away from the camera.
#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/core/math.h"
#include "engine/core/prefab.h"

namespace golf {

class ObjectSpawner : public engine::Behaviour {
 public:
  static constexpr float MaxRayDistance = 1000;

  // Authored.
  engine::LayerMask layerMask;
  engine::PrefabRef templateToInstantiate;
  engine::Vector3 offset{0};
  float force = 10;

  // The last click's ray.
  const engine::Ray& LastRay() const { return ray2; }

  void Start() override;
  void Update() override;

 private:
  engine::Ray ray2;
};

}  // namespace golf
