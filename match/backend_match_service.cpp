/*
 * Sends a match's start and finish to separate Race and Classic backend calls, treating any mode
 * other than Race as Classic, and hands the backend's task straight back to the caller.
 */
#include "match/backend_match_service.h"

#include "online/backend.h"

namespace golf {

engine::Task<bool> BackendMatchService::MatchStart(GameMode mode, std::string course) {
  return mode == GameMode::Race ? Backend::RaceStart(callbacks, std::move(course))
                                : Backend::ClassicStart(callbacks, std::move(course));
}

engine::Task<std::optional<Reward>> BackendMatchService::MatchFinish(GameMode mode, std::string course, int place) {
  return mode == GameMode::Race ? Backend::RaceFinish(callbacks, std::move(course), place, 0, std::nullopt)
                                : Backend::ClassicFinish(callbacks, std::move(course), place, 0, std::nullopt);
}

}  // namespace golf
