#pragma once
// Shots for the input driver chosen by the bot golfer: for the ball at rest on a hole, the bot
// tries shots in a world of its own built from the same hole file (the running game's engine is
// set aside meanwhile, since one engine is current at a time) and returns the one it would play,
// banks and ramps included, missed by as much as its skill misses.
#include <cstdint>
#include <memory>

#include "content/bot/bot_golfer.h"
#include "content/holes/hole_definition.h"
#include "match/view/shot_input_driver.h"

namespace golf {

class GameController;

class BotShotPlanner {
 public:
  // Plans on this hole with this skill; the same seed misses the same way.
  static ShotInputDriver::ShotPlanner For(std::shared_ptr<const HoleDefinition> hole, BotSkill skill = BotSkill::Level(0),
                                          uint32_t seed = 1);
  // Plans on whichever of the game's holes the match is playing; none while no hole is known.
  static ShotInputDriver::ShotPlanner ForMatch(const GameController& match, BotSkill skill = BotSkill::Level(0),
                                               uint32_t seed = 1);
  // The shot for a ball resting at `ball` (its centre), found in a fresh world of the hole. Call
  // it with no engine current, or with the game's set aside.
  static Shot Plan(std::shared_ptr<const HoleDefinition> hole, const engine::Vector3& ball, BotGolfer& golfer);
};

}  // namespace golf
