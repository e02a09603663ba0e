#pragma once
// The game service calls of a match: start and finish. BackendMatchService makes them through
// the game API; tests give a recording one.
#include <optional>
#include <string>

#include "common/game_mode.h"
#include "engine/core/task.h"
#include "online/backend_records.h"

namespace golf {

class IMatchService {
 public:
  virtual ~IMatchService() = default;
  // `course` is the setting's enumerator name ("GreenPark"). The match does not wait for it.
  virtual engine::Task<bool> MatchStart(GameMode mode, std::string course) = 0;
  // No reward when the call failed; its dialogs are the service client's.
  virtual engine::Task<std::optional<Reward>> MatchFinish(GameMode mode, std::string course, int place) = 0;
};

}  // namespace golf
