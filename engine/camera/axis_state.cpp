/*
 * Turns a heading by its input and, after a rest, eases it back to a centre; the rest restarts
 * only through CancelRecentering.
 */
#include "engine/camera/axis_state.h"

#include "engine/camera/damper.h"
#include "engine/core/math.h"

namespace engine {
namespace {

// Brings 190 degrees to -170.
float Wrap(float degrees) { return Mathf::DeltaAngle(0.0f, degrees); }

}  // namespace

bool AxisState::Update(float deltaTime) {
  float input = Mathf::Clamp(InputAxisValue, -1.0f, 1.0f);
  Value = Wrap(Value + input * MaxSpeed * deltaTime);
  return input != 0.0f;
}

void AxisRecentering::DoRecentering(AxisState& axis, float deltaTime, float centre) {
  sinceInput_ += deltaTime;
  if (!Enabled || sinceInput_ < WaitTime) return;
  // The short way: from 170 to -170 is +20, not -340.
  float gap = Mathf::DeltaAngle(axis.Value, centre);
  axis.Value = Wrap(axis.Value + Damper::Damp(gap, RecenteringTime, deltaTime));
}

}  // namespace engine
