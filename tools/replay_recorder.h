#pragma once
// Records the opponents' runs: bots of every skill play each hole from each start position in
// each mode, and their runs go into a records dictionary. The same seed records the same runs.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/holes/hole_definition.h"
#include "match/records_dictionary.h"

namespace golf {

struct RecordingPlan {
  uint32_t seed = 1;
  int runsPerStartAndMode = 4;  // skills go round from the best to the weakest
};

class ReplayRecorder {
 public:
  // `progress` hears one line per run.
  static RecordsDictionary Record(const std::vector<std::shared_ptr<const HoleDefinition>>& holes,
                                  const RecordingPlan& plan,
                                  const std::function<void(const std::string&)>& progress = {});
};

}  // namespace golf
