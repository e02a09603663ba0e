#pragma once
// A golfer that plays a hole by trying shots in its head: for each stroke it simulates a fan of
// directions and tensions from where the ball lies, picks the one that ends nearest the cup
// along the course (or in it), and then plays it for real with the hand of its skill, so weaker
// golfers miss by more. The same seed gives the same round.
#include <cstdint>
#include <memory>
#include <random>

#include "common/game_mode.h"
#include "content/bot/hole_simulation.h"

namespace golf {

class BallLevelRecord;

struct BotSkill {
  float aimErrorDegrees = 0;  // the spread of the real shot's direction around the chosen one
  float tensionError = 0;     // and of its tension
  float minThinkSeconds = 0.6f, maxThinkSeconds = 1.6f;  // the pause before each stroke
  // A ready-made range: 0 plays as well as the search can, 3 like a beginner.
  static BotSkill Level(int level);
};

struct BotRound {
  bool holed = false;
  int strokes = 0;
  float seconds = 0;  // from the start of the hole to the drop into the cup
  std::shared_ptr<BallLevelRecord> record;  // the run, when it holed
};

class BotGolfer {
 public:
  static constexpr int MaxStrokes = 8;

  BotGolfer(BotSkill skill, uint32_t seed);

  // Plays the hole from a start position and records the run as the player's writer does.
  BotRound Play(HoleSimulation& simulation, int startPositionIndex, GameMode mode);
  // The best shot from where the ball lies now, found by simulation; the ball is back in place.
  Shot ChooseShot(HoleSimulation& simulation, const class CourseDistanceField& field);
  // The shot as this golfer's hand plays it: off in direction and tension by up to its skill.
  Shot WithHandOf(Shot shot);

 private:
  float Uniform(float lo, float hi);

  BotSkill skill;
  std::mt19937 random;
};

}  // namespace golf
