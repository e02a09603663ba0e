#pragma once
// The two cameras of a hole: the orbit camera around the player's ball and the one around the
// cup. Shared by the match flow, which asks for cuts and blends, and the camera rig that does them.
#include <cstdint>

namespace golf {

enum class CameraType : int32_t { BallCamera = 0, FinishCamera = 1 };

}  // namespace golf
