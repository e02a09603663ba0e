#include "match/view/player_label.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/text_mesh.h"
#include "match/player.h"

namespace golf {

void PlayerLabel::Init(const std::string& text, engine::Transform* followed) {
  if (textMesh) textMesh->text = text;
  target = followed;
}

void PlayerLabel::OnEnable() {
  if (player && textMesh) textMesh->text = player->LabelText();
}

void PlayerLabel::LateUpdate() {
  if (!target) return;
  transform().SetPosition(target->position() + nameOffset);
  // Text faces along its forward axis: looking straight away from the camera makes it readable.
  if (engine::Camera* camera = engine::Camera::main()) {
    transform().LookAt(2.0f * transform().position() - camera->transform().position());
  }
}

}  // namespace golf
