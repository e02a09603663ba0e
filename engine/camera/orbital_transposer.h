#pragma once
// Body stage that orbits the Follow target: the follow offset turned about the vertical by a
// heading in degrees, steered by an input axis and optionally recentred to the target's facing
// once the input rests. Locked to the target, heading 0 is the offset in the target's own frame
// (behind it for an offset with negative z); in world axes, heading 0 is the world offset.
#include "engine/camera/axis_state.h"
#include "engine/camera/transposer.h"

namespace engine {

class OrbitalTransposer : public Transposer {
 public:
  AxisState XAxis;  // the heading
  AxisRecentering RecenterToTargetHeading;

  void MutateCameraState(const VirtualCamera& vcam, CameraState& state, bool previousStateIsValid,
                         float deltaTime) override;
};

}  // namespace engine
