#pragma once
// A participant's name floating above its ball, always turned to read towards the camera.
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class TextMesh;
}

namespace golf {

class PlayerLabel : public engine::Behaviour {
 public:
  // Authored.
  engine::Vector3 nameOffset{0, 0.6f, 0};
  engine::ObjectPtr<engine::TextMesh> textMesh;

  void Init(const std::string& text, engine::Transform* followed);

  void LateUpdate() override;

 private:
  engine::ObjectPtr<engine::Transform> target;
};

}  // namespace golf
