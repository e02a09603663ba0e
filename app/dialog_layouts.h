#pragma once
// Builds the game's two small popups, the message box ("MessageBox") and the pause popup
// ("Pause"), and registers them under their names so the popup lookup builds each on first use.
namespace engine {
class Transform;
}

namespace golf {

class MessageBox;
class PauseMenu;

MessageBox* BuildMessageBoxPopup(engine::Transform* parent);
PauseMenu* BuildPausePopup(engine::Transform* parent);

void RegisterMessageBoxPopup();
void RegisterPausePopup();

}  // namespace golf
