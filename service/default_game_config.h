#pragma once
// The game configuration compiled into the service (service/data/game_config.json); a new data
// folder starts with a copy of it as game-config.json.
namespace golf::service {
const char* DefaultGameConfigText();
}  // namespace golf::service
