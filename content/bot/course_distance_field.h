#pragma once
// How far a point of a hole is from the cup along the course: a grid over the hole, seen from
// above, walked around walls. Gaps (water, the void) can be crossed, at a cost, because a jump
// may cross them; a golfer uses it to tell a shot that got closer round a corner from one that
// only got closer as the crow flies.
#include <limits>
#include <vector>

#include "engine/core/math.h"

namespace golf {

class HoleSimulation;

class CourseDistanceField {
 public:
  static constexpr float CellSize = 0.2f;
  static constexpr float Unreachable = std::numeric_limits<float>::infinity();

  // Reads the hole's colliders in the simulation's world (the ball is left out).
  explicit CourseDistanceField(const HoleSimulation& simulation);

  // Distance to the cup over the grid; Unreachable outside it or behind walls.
  float DistanceToCup(const engine::Vector3& point) const;

 private:
  enum class Cell { Floor, Gap, Blocked };
  int Index(int x, int z) const { return z * width + x; }

  engine::Vector3 origin{0};
  int width = 0, length = 0;
  std::vector<Cell> cells;
  std::vector<float> distance;
};

}  // namespace golf
