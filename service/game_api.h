#pragma once
// The game API's schema and resolvers: the profile operations and the economy rules, each change
// one database transaction with its condition checked inside it. Every profile operation acts on
// the profile bound to the caller's identity; an ID naming another profile is refused.
#include <string>

#include "service/caller.h"
#include "service/graphql_executor.h"

namespace golf::service {

class Clock;
class Database;
class GameConfig;

class GameApi {
 public:
  GameApi(Database& db, const GameConfig& config, const Clock& clock);

  graphql::ExecutionResult Execute(const std::string& requestBody, const Caller& caller) const;

 private:
  graphql::Schema schema_;
};

}  // namespace golf::service
