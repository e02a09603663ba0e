/*
 * Implements the match's analytics and service interfaces by appending each call to a vector, so a
 * test can check both the arguments and the order. Nothing leaves the process, and the service
 * answers with values the test can set beforehand.
 */
#pragma once
// Stand-ins for the match's outside calls: analytics and the game service, kept for the test
// to read.
#include <optional>
#include <string>
#include <vector>

#include "common/game_mode.h"
#include "common/setting_type.h"
#include "match/match_analytics.h"
#include "match/match_service.h"

namespace golf::testing {

struct RecordingMatchAnalytics : IMatchAnalytics {
  // One shape serves three kinds of call; what tells them apart, and fields a call does not supply
  // stay 0 or empty. A LevelFinished entry, for example, has place 0.
  struct Call {
    std::string what;
    GameMode mode;
    SettingType setting;
    std::string levelName;
    int place = 0;
    int turns = 0;
    std::string time;
  };
  std::vector<Call> calls;

  void MatchStarted(GameMode mode, SettingType setting) override { calls.push_back({"MatchStarted", mode, setting, {}, 0, 0, {}}); }
  void LevelFinished(GameMode mode, SettingType setting, const std::string& levelName, int turns,
                     const std::string& time) override {
    calls.push_back({"LevelFinished", mode, setting, levelName, 0, turns, time});
  }
  void MatchFinished(GameMode mode, SettingType setting, int place, int turns, const std::string& time) override {
    calls.push_back({"MatchFinished", mode, setting, {}, place, turns, time});
  }
};

struct RecordingMatchService : IMatchService {
  struct Call {
    std::string what;  // "Start" or "Finish"
    GameMode mode;
    std::string course;
    int place = 0;
  };
  std::vector<Call> calls;
  // Handed back by MatchFinish. A test can replace it, or empty it to play a finish that yields no
  // reward.
  std::optional<Reward> reward = Reward{120, 7, 0};

  // Has no await inside, so once its body runs it records the call and completes with success in
  // one go.
  engine::Task<bool> MatchStart(GameMode mode, std::string course) override {
    calls.push_back({"Start", mode, course, 0});
    co_return true;
  }
  engine::Task<std::optional<Reward>> MatchFinish(GameMode mode, std::string course, int place) override {
    calls.push_back({"Finish", mode, course, place});
    // Read when the finish call runs, so a change made during the match still takes effect.
    co_return reward;
  }
};

}  // namespace golf::testing
