#pragma once
// Checks the holes as the game will use them: each on its own (six start positions resting on
// the ground and clear of solids, a cup the course leads to, a positive time limit, a cup shaped
// so the ball drops in) and all together (unique names; replays only of holes that exist).
#include <memory>
#include <string>
#include <vector>

#include "content/holes/hole_definition.h"

namespace golf {

class RecordsDictionary;

class HoleValidator {
 public:
  // One line per problem, starting with the hole's name; empty when every hole is sound.
  static std::vector<std::string> Validate(const std::vector<std::shared_ptr<const HoleDefinition>>& holes);
  // Every record belongs to one of the holes, was played from one of its start positions and
  // ends in its cup.
  static std::vector<std::string> ValidateRecords(const std::vector<std::shared_ptr<const HoleDefinition>>& holes,
                                                  const RecordsDictionary& records);
  // Whether a ball at `position` lies in the hole's cup (below the lip, within the pit).
  static bool IsInCup(const HoleDefinition& hole, const engine::Vector3& position);
};

}  // namespace golf
