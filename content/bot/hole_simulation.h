#pragma once
// One hole and one ball in a headless world of their own, for tools that play holes: shots are
// played with the game's real ball rules and end when the ball rests, drops into the cup or goes
// out of bounds (then it is put back where the shot started, as in a match).
#include <memory>

#include "content/holes/hole_definition.h"
#include "engine/core/engine.h"
#include "engine/core/math.h"

namespace golf {

class BallPhysics;
class BallRecordWriter;
class Level;

struct Shot {
  engine::Vector3 direction{0, 0, 1};
  float tension = 0.5f;
};

struct ShotOutcome {
  engine::Vector3 rest{0};  // where the ball lies afterwards
  bool holed = false;
  bool out = false;
  int frames = 0;
};

class HoleSimulation {
 public:
  // The ball is the game's: the player template's radius and gravity, the shared surfaces.
  static constexpr float BallRadius = 0.1f;
  static constexpr float Gravity = 20;
  // A shot that has not ended after this long counts as out (a ball circling forever).
  static constexpr int MaxShotFrames = 60 * 20;

  explicit HoleSimulation(std::shared_ptr<const HoleDefinition> hole);
  ~HoleSimulation();

  const HoleDefinition& Hole() const { return *hole; }
  Level& GetLevel() const { return *level; }
  BallPhysics& Ball() const { return *ball; }
  BallRecordWriter& Writer() const { return *writer; }

  // Puts the ball to rest on the ground under the point.
  void PlaceBall(const engine::Vector3& at);
  engine::Vector3 BallPosition() const;
  ShotOutcome Play(const Shot& shot);
  // Lets time pass with the ball at rest (a golfer aiming).
  void Idle(int frames);
  // Frames until the cup's magnet is back on after a ball dropped in and was taken out again.
  void LetTheCupSettle();

 private:
  std::shared_ptr<const HoleDefinition> hole;
  engine::HeadlessRunner runner;
  Level* level = nullptr;
  BallPhysics* ball = nullptr;
  BallRecordWriter* writer = nullptr;
  bool holed = false;
  bool out = false;
};

}  // namespace golf
