#pragma once
// The screens the desktop's SDK simulations show over the game: a canvas of their own above the
// game's, kept across scene loads, and UI objects placed on it.
#include <string>

#include "engine/core/game_object.h"

namespace engine {

// A root with a canvas drawn at `sortingOrder`, scaled from 1920x1080 by height, taking taps.
GameObject* CreateSimulatedSdkCanvas(const std::string& name, int sortingOrder);

// A UI object under `parent` spanning the anchors, at `position` with `size` (the size delta).
GameObject* CreatePlacedUIObject(const std::string& name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax,
                                 Vector2 position, Vector2 size);

}  // namespace engine
