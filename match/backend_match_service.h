#pragma once
// The match's service calls through the game API, with the game's dialog callbacks. The finish
// sends the place only: no time and no replay.
#include "online/backend_delegates.h"
#include "match/match_service.h"

namespace golf {

class BackendMatchService : public IMatchService {
 public:
  explicit BackendMatchService(BackendDelegates callbacks) : callbacks(std::move(callbacks)) {}

  engine::Task<bool> MatchStart(GameMode mode, std::string course) override;
  engine::Task<std::optional<Reward>> MatchFinish(GameMode mode, std::string course, int place) override;

 private:
  BackendDelegates callbacks;
};

}  // namespace golf
