#pragma once
// Sounds of the ball that are heard where the player is: at the main camera.
#include <string>

namespace golf {

void PlayAtMainCamera(const std::string& item, float volume = 1.0f);

}  // namespace golf
