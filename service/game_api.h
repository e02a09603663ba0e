#pragma once
// The game API's schema and resolvers: the profile operations and the economy rules, one named
// function per operation. Every economy change is one store transaction with its condition inside,
// so it holds with several service processes on one database. Every profile operation acts on the
// profile bound to the caller's identity; an ID naming another profile is refused.
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "service/caller.h"
#include "service/graphql_executor.h"

namespace golf::service {

class Clock;
class GameConfig;
class Storage;

class GameApi {
 public:
  GameApi(Storage& storage, const GameConfig& config, const Clock& clock);

  graphql::ExecutionResult Execute(const std::string& requestBody, const Caller& caller) const;

 private:
  using Arguments = graphql::Arguments;
  using Operation = nlohmann::json (GameApi::*)(const Arguments&, const Caller&) const;

  void DeclareTypes();
  graphql::Resolver Resolve(Operation operation) const;

  nlohmann::json Config(const Arguments& args, const Caller& caller) const;
  nlohmann::json Timestamp(const Arguments& args, const Caller& caller) const;
  nlohmann::json ProfileLogin(const Arguments& args, const Caller& caller) const;
  nlohmann::json ProfileSelect(const Arguments& args, const Caller& caller) const;
  nlohmann::json ClassicStart(const Arguments& args, const Caller& caller) const;
  nlohmann::json RaceStart(const Arguments& args, const Caller& caller) const;
  nlohmann::json ClassicFinish(const Arguments& args, const Caller& caller) const;
  nlohmann::json RaceFinish(const Arguments& args, const Caller& caller) const;
  nlohmann::json FreeCoins(const Arguments& args, const Caller& caller) const;
  nlohmann::json Ads(const Arguments& args, const Caller& caller) const;
  nlohmann::json ProfileDelete(const Arguments& args, const Caller& caller) const;
  nlohmann::json ProfileAttribution(const Arguments& args, const Caller& caller) const;
  nlohmann::json AdminProfileModify(const Arguments& args, const Caller& caller) const;

  // Shared by the two modes ("classic", "race").
  nlohmann::json StartMatch(const std::string& mode, const Arguments& args, const Caller& caller) const;
  nlohmann::json FinishMatch(const std::string& mode, const Arguments& args, const Caller& caller) const;
  // The id of the caller's profile, when the ID argument names it; refuses otherwise.
  std::string OwnProfileId(const Caller& caller, const Arguments& args) const;

  Storage& storage_;
  const GameConfig& config_;
  const Clock& clock_;
  graphql::Schema schema_;
};

}  // namespace golf::service
