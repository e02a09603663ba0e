#include "tools/replay_recorder.h"

#include "match/ball_level_record.h"
#include "content/bot/bot_golfer.h"
#include "content/bot/hole_simulation.h"

namespace golf {

namespace {
// Rounds tried per wanted run before a start position is left with fewer runs.
constexpr int MaxRoundsPerRun = 3;

// A seed of its own for each run, so one hole's runs do not change when another hole changes.
uint32_t RunSeed(uint32_t seed, const std::string& hole, int start, GameMode mode, int run) {
  uint32_t h = 2166136261u ^ seed;
  auto mix = [&h](uint32_t v) { h = (h ^ v) * 16777619u; };
  for (char c : hole) mix(static_cast<uint8_t>(c));
  mix(static_cast<uint32_t>(start));
  mix(static_cast<uint32_t>(mode));
  mix(static_cast<uint32_t>(run));
  return h;
}
}  // namespace

RecordsDictionary ReplayRecorder::Record(const std::vector<std::shared_ptr<const HoleDefinition>>& holes,
                                         const RecordingPlan& plan,
                                         const std::function<void(const std::string&)>& progress) {
  RecordsDictionary records;
  for (const auto& hole : holes) {
    for (int start = 0; start < static_cast<int>(hole->startPositions.size()); ++start) {
      for (GameMode mode : {GameMode::Classic, GameMode::Race}) {
        // A weak golfer sometimes gives up; another round with a fresh seed takes its place.
        int holed = 0;
        for (int run = 0; holed < plan.runsPerStartAndMode && run < plan.runsPerStartAndMode * MaxRoundsPerRun; ++run) {
          // A fresh world for every run: a reused one drifts, and the run must repeat.
          HoleSimulation simulation(hole);
          BotGolfer bot(BotSkill::Level(holed), RunSeed(plan.seed, hole->name, start, mode, run));
          BotRound round = bot.Play(simulation, start, mode);
          std::string line = hole->name + " start " + std::to_string(start) + " mode " +
                             std::to_string(static_cast<int>(mode)) + " run " + std::to_string(run) + ": ";
          if (round.holed && round.seconds <= hole->levelTime) {
            records.AddRecord(hole->name, round.record);
            ++holed;
            line += std::to_string(round.strokes) + " strokes, " + std::to_string(round.seconds) + " s";
          } else {
            line += "did not hole out in time";
          }
          if (progress) progress(line);
        }
      }
    }
  }
  return records;
}

}  // namespace golf
