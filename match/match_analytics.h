#pragma once
// What the match reports to analytics. The economy's analytics service implements it; the match
// never includes the economy.
#include <string>

#include "common/game_mode.h"
#include "common/setting_type.h"

namespace golf {

class IMatchAnalytics {
 public:
  virtual ~IMatchAnalytics() = default;
  virtual void MatchStarted(GameMode mode, SettingType setting) = 0;
  // turns: the player's strokes of the hole; time: the player's hole time as decimal text.
  virtual void LevelFinished(GameMode mode, SettingType setting, const std::string& levelName, int turns,
                             const std::string& time) = 0;
  // turns and time of the last hole.
  virtual void MatchFinished(GameMode mode, SettingType setting, int place, int turns, const std::string& time) = 0;
};

}  // namespace golf
