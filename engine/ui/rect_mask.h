#pragma once
// Clips the drawing of everything below it to its rectangle (scroll views, carousels).
#include "engine/core/game_object.h"

namespace engine {

class RectMask2D : public Behaviour {};

}  // namespace engine
