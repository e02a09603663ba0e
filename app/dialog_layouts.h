#pragma once
// Builds the game's two small popups, the message box ("MessageBox") and the pause popup
// ("Pause"), and registers them under their names so the popup lookup builds each on first use.
namespace engine {
class Transform;
}

namespace golf {

class MessageBox;
class PauseMenu;

// On a canvas of its own in front of every other one.
MessageBox* BuildMessageBoxPopup();
PauseMenu* BuildPausePopup(engine::Transform* parent);

void RegisterMessageBoxPopup();
void RegisterPausePopup();

}  // namespace golf
