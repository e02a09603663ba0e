#pragma once
// The game's vocabulary towards its online service: one operation per server action. Each merges
// the answer into the live profile and turns its own failures into the dialogs of the callbacks,
// so callers only look at the result.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/application.h"
#include "engine/core/task.h"
#include "online/backend_delegates.h"
#include "online/backend_records.h"

namespace golf {

class Backend {
 public:
  // `hardware` is the device's hardware summary as a JSON string literal (a quoted JSON object
  // text); callers without device facts send an empty object.
  static engine::Task<bool> Login(BackendDelegates callbacks, std::string hardware = "\"{}\"");
  static engine::Task<bool> ChangeClub(BackendDelegates callbacks, std::string newClub, std::string setting);
  static engine::Task<void> ChangeBall(BackendDelegates callbacks, std::string newBall);
  static engine::Task<void> ChangeTrail(BackendDelegates callbacks, std::string newTrail);
  static engine::Task<void> ChangeHoleEffect(BackendDelegates callbacks, std::string newHoleEffect);
  // `course` is the course setting's enumerator name ("GreenPark").
  static engine::Task<bool> ClassicStart(BackendDelegates callbacks, std::string course);
  static engine::Task<bool> RaceStart(BackendDelegates callbacks, std::string course);
  static engine::Task<std::optional<Reward>> ClassicFinish(BackendDelegates callbacks, std::string course, int32_t place,
                                                           int64_t timeMs, std::optional<std::string> replay);
  static engine::Task<std::optional<Reward>> RaceFinish(BackendDelegates callbacks, std::string course, int32_t place,
                                                        int64_t timeMs, std::optional<std::string> replay);
  static engine::Task<std::optional<Reward>> FreeCoins(BackendDelegates callbacks);
  static engine::Task<std::optional<Reward>> AdsLadder(BackendDelegates callbacks, std::string adsId);
  static engine::Task<int32_t> GetTimestamp(BackendDelegates callbacks);
  static engine::Task<bool> ProfileDelete(BackendDelegates callbacks);
  static engine::Task<bool> ProfileAttribution(BackendDelegates callbacks, std::optional<std::string> data);
  static engine::Task<void> AdminProfileModify(BackendDelegates callbacks, std::string graphQlRequest);

  // The route configuration address of a build environment; throws for PreStore (not
  // implemented) and unknown values.
  static std::string RouteConfigUrlFor(engine::GameEnvironment environment);
};

}  // namespace golf
