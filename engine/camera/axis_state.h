#pragma once
// The orbit's heading axis: a value in degrees turned by an input in [-1, 1], and the automatic
// return of that value to a centre once the input has rested for a while.
namespace engine {

struct AxisState {
  float Value = 0.0f;           // degrees, kept in (-180, 180]
  float InputAxisValue = 0.0f;  // -1..1; larger inputs count as full input
  float MaxSpeed = 300.0f;      // degrees per second at full input

  // Turns the value by the input; true when there was input this frame.
  bool Update(float deltaTime);
};

class AxisRecentering {
 public:
  bool Enabled = false;
  float WaitTime = 1.0f;         // seconds without input before recentring starts
  float RecenteringTime = 2.0f;  // seconds to cover all but 1 % of the way back

  // Input arrived: the wait starts again.
  void CancelRecentering() { sinceInput_ = 0.0f; }
  // Counts the wait and, once it has passed while enabled, moves the axis towards `centre`
  // (degrees) the short way round.
  void DoRecentering(AxisState& axis, float deltaTime, float centre);

 private:
  float sinceInput_ = 0.0f;
};

}  // namespace engine
