#pragma once
// A surface material. Colliders share one instance; game code tells surfaces apart by comparing
// the shared pointer (identity), never the values.
#include <memory>
#include <string>

namespace engine {

struct PhysicMaterial {
  std::string name;
  // Bullet combines the two bodies' values by multiplying them.
  float friction = 0.6f;
  float bounciness = 0.0f;
};

using PhysicMaterialRef = std::shared_ptr<PhysicMaterial>;

}  // namespace engine
