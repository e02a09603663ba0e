#pragma once
// One hole as authored in its file, after reading: every value present, defaults filled in, in
// the hole's own frame (y up, units of the world). The builder turns it into objects.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace golf {

// What a piece is made of; decides its collider and what the ball does on it.
enum class HoleSurface {
  Ground,   // walkable: one mesh with all other ground pieces of the hole
  Ice,      // walkable and slippery: one mesh with the hole's other ice pieces
  Walls,    // solid, reflects the ball
  Sand,     // a volume the ball slows in; the floor under it is a ground piece
  Snow,     // the same, in snow
  Out,      // solid out-of-bounds (water, lava, the void's floor): the ball is put back
  Scenery,  // drawn only, no collider
};

enum class PieceShape {
  Box,       // size: width (x), height (y), length (z), centred on the position
  Ramp,      // a wedge on a base of `size`, rising from 0 at -z to size.y at +z, base at the position
  Cylinder,  // radius and height, standing on the position
  Curve,     // an arc of wall around the position, from `fromDegrees` to `toDegrees` (0 is +z, 90 is +x)
  Mesh,      // authored triangles in the piece's frame
};

struct HolePiece {
  std::string name;
  PieceShape shape = PieceShape::Box;
  HoleSurface surface = HoleSurface::Ground;
  engine::Vector3 position{0};
  engine::Vector3 rotation{0};  // Euler angles in degrees
  engine::Vector3 size{1};
  float radius = 0.5f;
  float height = 1;
  float thickness = 0.2f;
  float fromDegrees = 0;
  float toDegrees = 90;
  int segments = 16;
  std::vector<engine::Vector3> vertices;
  std::vector<int> triangles;
  // Scenery that hides the ball fades while it stands between the camera and the ball.
  bool seeThrough = false;
  // Drawing only: the colour of the piece; unset takes the surface's colour of the setting.
  std::optional<engine::Color> color;
};

// The cup: a round hole in a square green, a pit below it that holds the finish volume, and the
// magnet above it. The green dips towards the hole, so a ball the magnet has slowed rolls in.
struct HoleCup {
  engine::Vector3 position{0};  // centre of the hole at green level
  float holeRadius = 0.25f;
  float depth = 0.3f;
  float green = 3;              // side of the square green around the hole
  float dip = 0.05f;            // how far the lip lies below the green's edge
  float dipRadius = 0.7f;       // where the dip begins, from the centre
  float magnetRadius = 0.6f;
  float magnetTriggerRadius = 0.2f;
};

// A volume that puts the ball back when it enters (below a void, over water).
struct HoleVolume {
  engine::Vector3 position{0};
  engine::Vector3 size{1};
};

struct CameraPointOfInterest {
  engine::Vector3 position{0};
  float radius = 2;
  float weight = 1;
};

// Where the ball camera starts looking from and how the finish camera sees the cup.
struct HoleCameraRig {
  float heading = 0;                     // degrees the ball camera faces at the start (0 is +z)
  engine::Vector3 finishView{0, 4, -5};  // the finish camera's place relative to the cup
  std::vector<CameraPointOfInterest> pointsOfInterest;
};

struct HoleDefinition {
  static constexpr float DefaultLevelTime = 30;
  static constexpr int StartPositionCount = 6;

  std::string name;
  float levelTime = DefaultLevelTime;
  std::vector<HolePiece> pieces;
  std::vector<engine::Vector3> startPositions;  // points on the ground the balls rest on
  HoleCup cup;
  std::vector<HoleVolume> outOfBounds;
  HoleCameraRig camera;
};

}  // namespace golf
