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

class Player;

class PlayerLabel : public engine::Behaviour {
 public:
  // Authored.
  engine::Vector3 nameOffset{0, 0.6f, 0};
  engine::ObjectPtr<engine::TextMesh> textMesh;
  // The participant whose name is shown; its label object is shown and hidden with its ball.
  engine::ObjectPtr<golf::Player> player;

  void Init(const std::string& text, engine::Transform* followed);

  // Takes the participant's label text each time it shows.
  void OnEnable() override;
  void LateUpdate() override;

 private:
  engine::ObjectPtr<engine::Transform> target;
};

}  // namespace golf
