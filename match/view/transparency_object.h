#pragma once
// Marks scenery that turns half-transparent while it stands between a camera and the player's
// ball. Registers its colliders with the TransparencyController while it is enabled.
#include <vector>

#include "engine/core/component.h"

namespace engine {
class Collider;
class Renderer;
}  // namespace engine

namespace golf {

class TransparencyObject : public engine::Behaviour {
 public:
  // Gathered from this object and its children, inactive ones included, when it wakes up.
  std::vector<engine::Collider*> Colliders;
  std::vector<engine::Renderer*> Renderers;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace golf
