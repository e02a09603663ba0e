/*
 * Turns a hole into a grid of cells and spreads path costs outward from the cup, so that a later
 * lookup reads only a few cells. The constructor works in a fixed order: bounds from the
 * triangles, one downward ray per cell to class it, widening of the walls, then the search. The
 * rays go through the current physics world, so the simulation's engine must be the current one
 * while the field is built. Afterwards lookups use only the field's own grid.
 */
#include "content/bot/course_distance_field.h"

#include <algorithm>
#include <cmath>
#include <queue>

#include "content/holes/course_surfaces.h"
#include "content/holes/piece_geometry.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "content/bot/hole_simulation.h"

namespace golf {

using engine::Vector3;

namespace {
// Crossing a gap costs this much more than rolling: a jump is the last resort.
constexpr float GapCost = 4;
// Walls are widened by this many cells, so a path never grazes them with the ball.
constexpr int WallMargin = 1;
}  // namespace

CourseDistanceField::CourseDistanceField(const HoleSimulation& simulation) {
  const HoleDefinition& hole = simulation.Hole();
  Vector3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  auto extend = [&](const TriangleMesh& mesh) {
    for (const Vector3& v : mesh.vertices) {
      lo = glm::min(lo, v);
      hi = glm::max(hi, v);
    }
  };
  for (const HolePiece& piece : hole.pieces) {
    // Scenery is left out of the bounds, so distant decoration does not enlarge the grid and the
    // number of rays.
    if (piece.surface != HoleSurface::Scenery) extend(PieceTriangles(piece, PieceFaces::All));
  }
  extend(CupTriangles(hole.cup));
  origin = Vector3(lo.x, 0, lo.z);
  // The extra one covers the far edge: a span of 1.9 gives ceil(9.5) + 1 = 11 columns, sampled
  // from 0 to 2.0.
  width = static_cast<int>(std::ceil((hi.x - lo.x) / CellSize)) + 1;
  length = static_cast<int>(std::ceil((hi.z - lo.z) / CellSize)) + 1;
  cells.assign(static_cast<size_t>(width * length), Cell::Gap);

  const CourseSurfaces& surfaces = CourseSurfaces::Shared();
  const engine::LayerMask everythingButTheBall(~(1u << engine::Layers::Ball));
  std::vector<int> blocked;
  for (int z = 0; z < length; ++z) {
    for (int x = 0; x < width; ++x) {
      Vector3 top(origin.x + CellSize * static_cast<float>(x), hi.y + 1, origin.z + CellSize * static_cast<float>(z));
      engine::RaycastHit hit;
      // The ray starts 1 above the highest vertex and is 2 longer than the height span, so it ends
      // 1 below the lowest. A miss leaves the cell a Gap.
      if (!engine::Physics::Raycast(top, engine::Vectors::down, hit, hi.y - lo.y + 2, everythingButTheBall,
                                    engine::QueryTriggerInteraction::Ignore)) {
        continue;
      }
      const auto& material = hit.collider->sharedMaterial();
      if (material == surfaces.walls) {
        // Only noted here and widened after the scan; otherwise a floor cell scanned later would
        // overwrite the margin of a wall found earlier.
        blocked.push_back(Index(x, z));
      } else if (material == surfaces.ground || material == surfaces.ice) {
        cells[static_cast<size_t>(Index(x, z))] = Cell::Floor;
      }
    }
  }
  for (int i : blocked) {
    const int bx = i % width, bz = i / width;
    for (int dz = -WallMargin; dz <= WallMargin; ++dz) {
      for (int dx = -WallMargin; dx <= WallMargin; ++dx) {
        const int x = bx + dx, z = bz + dz;
        if (x >= 0 && z >= 0 && x < width && z < length) cells[static_cast<size_t>(Index(x, z))] = Cell::Blocked;
      }
    }
  }

  // Dijkstra from the cup over the eight neighbours of each cell.
  distance.assign(cells.size(), Unreachable);
  // Clamped so that the search has a valid first cell even if rounding puts the cup past the edge.
  const int cx = std::clamp(static_cast<int>(std::lround((hole.cup.position.x - origin.x) / CellSize)), 0, width - 1);
  const int cz = std::clamp(static_cast<int>(std::lround((hole.cup.position.z - origin.z) / CellSize)), 0, length - 1);
  using Entry = std::pair<float, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  distance[static_cast<size_t>(Index(cx, cz))] = 0;
  open.push({0, Index(cx, cz)});
  while (!open.empty()) {
    auto [d, i] = open.top();
    open.pop();
    // A cell is pushed again when a shorter way to it turns up, and its older entry stays in the
    // queue; that longer one is dropped here.
    if (d > distance[static_cast<size_t>(i)]) continue;
    const int x = i % width, z = i / width;
    for (int dz = -1; dz <= 1; ++dz) {
      for (int dx = -1; dx <= 1; ++dx) {
        const int nx = x + dx, nz = z + dz;
        if ((dx == 0 && dz == 0) || nx < 0 || nz < 0 || nx >= width || nz >= length) continue;
        const int n = Index(nx, nz);
        const Cell cell = cells[static_cast<size_t>(n)];
        if (cell == Cell::Blocked) continue;
        // The cost depends on the neighbour being entered: 0.2 for floor straight on, about 0.28
        // diagonally, 0.8 for a gap and about 1.13 for a gap diagonally.
        const float step = CellSize * ((dx != 0 && dz != 0) ? 1.41421356f : 1.0f) * (cell == Cell::Gap ? GapCost : 1.0f);
        if (d + step < distance[static_cast<size_t>(n)]) {
          distance[static_cast<size_t>(n)] = d + step;
          open.push({d + step, n});
        }
      }
    }
  }
}

float CourseDistanceField::DistanceToCup(const Vector3& point) const {
  const int x = static_cast<int>(std::lround((point.x - origin.x) / CellSize));
  const int z = static_cast<int>(std::lround((point.z - origin.z) / CellSize));
  // A ball resting against a wall lies in the wall's margin: it counts from the nearest open cell.
  float best = Unreachable;
  // Looks at the point's own cell, then at wider squares, until one holds a finite distance. Two
  // cells is one more than the wall margin. Each widening adds a cell size: a blocked cell whose
  // best neighbour is 3.0 from the cup gives 3.2. If nothing is found the result stays
  // Unreachable.
  for (int r = 0; r <= WallMargin + 1 && best == Unreachable; ++r) {
    for (int dz = -r; dz <= r; ++dz) {
      for (int dx = -r; dx <= r; ++dx) {
        const int nx = x + dx, nz = z + dz;
        if (nx < 0 || nz < 0 || nx >= width || nz >= length) continue;
        best = std::min(best, distance[static_cast<size_t>(Index(nx, nz))] + CellSize * static_cast<float>(r));
      }
    }
  }
  return best;
}

}  // namespace golf
