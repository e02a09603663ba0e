/*
 * Checks holes by building each one in the physics simulation and probing it, and checks recorded
 * runs by where they end. Plain values such as the name, the time limit and the cup's proportions
 * are compared directly. The start positions need the built world: a ray finds the ground, a
 * sphere finds solids, and a distance field tells whether the cup can be reached. Faults are
 * collected as text and the checks go on, so one call reports as much as it can.
 */
#include "tools/hole_validator.h"

#include <array>
#include <cmath>
#include <map>
#include <set>

#include "content/holes/course_surfaces.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "match/records_dictionary.h"
#include "content/bot/course_distance_field.h"
#include "content/bot/hole_simulation.h"

namespace golf {

using engine::Vector3;

namespace {

// Sets every layer bit except the ball's, so the simulation's own ball is never taken for ground
// or for an obstacle.
const engine::LayerMask EverythingButTheBall(~(1u << engine::Layers::Ball));
// A start point may float this far over the ground; the ball is set down onto it.
constexpr float MaxStartHeight = 0.5f;
// The ball at a start may touch the floor, but nothing may reach further into it than this.
constexpr float SolidTolerance = 0.01f;

// Two decimals are enough to find the place; snprintf cuts off anything that would overrun the
// buffer.
std::string Describe(const Vector3& p) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
  return text;
}

void CheckCupShape(const HoleDefinition& hole, std::vector<std::string>& problems) {
  const HoleCup& cup = hole.cup;
  const std::string name = hole.name + ": ";
  // Written as the negation of what must hold, so a NaN, which fails every comparison, is reported
  // as well. Equal sizes are refused too.
  if (!(cup.holeRadius > HoleSimulation::BallRadius && cup.holeRadius < cup.dipRadius && cup.dipRadius < cup.green / 2)) {
    problems.push_back(name + "the cup needs ball radius < hole radius < dip radius < half the green");
  }
  if (cup.depth < 2 * HoleSimulation::BallRadius) problems.push_back(name + "the cup is shallower than the ball");
  if (cup.dip <= 0) problems.push_back(name + "the green must dip towards the cup so a slowed ball rolls in");
  if (!(cup.magnetTriggerRadius > 0 && cup.magnetTriggerRadius < cup.magnetRadius)) {
    problems.push_back(name + "the magnet must pull from further out than it catches");
  }
}

// Needs the simulation to be built already, since the static physics queries below are not handed
// a world.
void CheckStarts(const HoleSimulation& simulation, std::vector<std::string>& problems) {
  const HoleDefinition& hole = simulation.Hole();
  const std::string name = hole.name + ": ";
  if (hole.startPositions.size() != static_cast<size_t>(HoleDefinition::StartPositionCount)) {
    problems.push_back(name + std::to_string(hole.startPositions.size()) + " start positions instead of " +
                       std::to_string(HoleDefinition::StartPositionCount));
  }
  const CourseSurfaces& surfaces = CourseSurfaces::Shared();
  // Built once for the hole and shared by all its starts.
  const CourseDistanceField field(simulation);
  for (size_t i = 0; i < hole.startPositions.size(); ++i) {
    const Vector3 start = hole.startPositions[i];
    const std::string which = name + "start " + std::to_string(i) + " " + Describe(start) + " ";
    engine::RaycastHit hit;
    // The ray begins one ball radius above the start, so a start level with the floor still finds
    // it. The added radius in the length makes up for that: ground is found down to 0.5 below the
    // start itself.
    if (!engine::Physics::Raycast(start + Vector3(0, HoleSimulation::BallRadius, 0), engine::Vectors::down, hit,
                                  MaxStartHeight + HoleSimulation::BallRadius, EverythingButTheBall,
                                  engine::QueryTriggerInteraction::Ignore)) {
      problems.push_back(which + "has no ground under it");
      // The checks below need the point where the ray hit, so this start is finished.
      continue;
    }
    // Materials are compared by identity with the shared surfaces: only those very ground and ice
    // objects count. The other checks still run, so one start can report several problems.
    if (hit.collider->sharedMaterial() != surfaces.ground && hit.collider->sharedMaterial() != surfaces.ice) {
      problems.push_back(which + "is not on the ground");
    }
    std::array<engine::Collider*, 8> touching{};
    // The centre of the ball once it rests on the ground, not where the start floats.
    const Vector3 ball = hit.point + Vector3(0, HoleSimulation::BallRadius, 0);
    // The sphere is 0.01 smaller than the ball, so the floor it rests on doesn't count, while a
    // wall reaching further in does. Any hit is enough, so it doesn't matter if more than eight
    // solids overlap.
    if (engine::Physics::OverlapSphereNonAlloc(ball, HoleSimulation::BallRadius - SolidTolerance, touching,
                                               EverythingButTheBall, engine::QueryTriggerInteraction::Ignore) > 0) {
      problems.push_back(which + "puts the ball inside a solid");
    }
    // Measured from the resting ball, so a start cut off by walls is caught even when the spot
    // itself is fine.
    if (field.DistanceToCup(ball) == CourseDistanceField::Unreachable) {
      problems.push_back(which + "has no way to the cup");
    }
  }
}

}  // namespace

std::vector<std::string> HoleValidator::Validate(const std::vector<std::shared_ptr<const HoleDefinition>>& holes) {
  std::vector<std::string> problems;
  std::set<std::string> names;
  for (const auto& hole : holes) {
    if (hole->name.empty()) problems.push_back("a hole has no name");
    // The first hole with a name passes and each later one is reported, so three holes of one name
    // give two problems.
    if (!names.insert(hole->name).second) problems.push_back(hole->name + ": the name is used by another hole");
    if (!(hole->levelTime > 0)) problems.push_back(hole->name + ": the time limit must be positive");
    CheckCupShape(*hole, problems);
    // A hole that throws while it is built or probed becomes a problem of its own, and the
    // remaining holes are still checked.
    try {
      // The simulation lives for this one hole and is destroyed before the next is built.
      HoleSimulation simulation(hole);
      CheckStarts(simulation, problems);
    } catch (const std::exception& e) {
      problems.push_back(hole->name + ": cannot be built: " + e.what());
    }
  }
  return problems;
}

// The position is the ball's centre, measured from the cup's. With a dip of 0.1 and a depth of
// 0.3, its height must lie above -0.4 and below the ball radius minus 0.1, and its sideways
// distance must be under the hole radius. A centre exactly on a limit is outside.
bool HoleValidator::IsInCup(const HoleDefinition& hole, const Vector3& position) {
  const HoleCup& cup = hole.cup;
  const Vector3 d = position - cup.position;
  return std::hypot(d.x, d.z) < cup.holeRadius && d.y < -cup.dip + HoleSimulation::BallRadius &&
         d.y > -cup.dip - cup.depth;
}

std::vector<std::string> HoleValidator::ValidateRecords(const std::vector<std::shared_ptr<const HoleDefinition>>& holes,
                                                        const RecordsDictionary& records) {
  std::vector<std::string> problems;
  std::map<std::string, const HoleDefinition*> byName;
  // The map borrows plain pointers, which stay valid because the caller's list holds the holes
  // throughout. Of two holes with the same name the later one is used.
  for (const auto& hole : holes) byName[hole->name] = hole.get();
  for (const std::string& levelName : records.LevelNames()) {
    auto found = byName.find(levelName);
    if (found == byName.end()) {
      problems.push_back(levelName + ": records of a hole that does not exist");
      continue;
    }
    const HoleDefinition& hole = *found->second;
    // The name comes from the dictionary's own list, so the result of Find is used without a null
    // check.
    for (const auto& record : *records.Find(levelName)) {
      const std::string which = levelName + ": the record of " + record->PlayerId() + " ";
      // The order matters: samples must be known to exist before back() is called on the
      // positions. Each record yields at most one problem, the first that applies.
      if (record->StartPositionIndex() < 0 ||
          record->StartPositionIndex() >= static_cast<int>(hole.startPositions.size())) {
        problems.push_back(which + "starts at an unknown position");
      } else if (!record->HasSamples()) {
        problems.push_back(which + "has no samples");
      } else if (!IsInCup(hole, record->Positions().back())) {
        problems.push_back(which + "ends at " + Describe(record->Positions().back()) + ", outside the cup");
      }
    }
  }
  return problems;
}

}  // namespace golf
