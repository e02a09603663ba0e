#include "engine/camera/orbital_transposer.h"

#include "engine/camera/virtual_camera.h"

namespace engine {

void OrbitalTransposer::MutateCameraState(const VirtualCamera& vcam, CameraState& state,
                                          bool previousStateIsValid, float deltaTime) {
  const Transform& target = *vcam.Follow;
  if (XAxis.Update(deltaTime)) {
    RecenterToTargetHeading.CancelRecentering();
  } else {
    // Locked to the target, heading 0 already is its facing; in world axes the facing is its yaw.
    float centre = Binding == BindingMode::WorldSpace ? YawOf(target, XAxis.Value) : 0.0f;
    RecenterToTargetHeading.DoRecentering(XAxis, deltaTime, centre);
  }
  PlaceCamera(target, state, previousStateIsValid, deltaTime, XAxis.Value);
}

}  // namespace engine
