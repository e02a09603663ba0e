// golf-author: checks the holes and records the opponents' replays.
//   golf-author validate [--replays DIR]   every hole, and the stored replays against them
//   golf-author record --out DIR [--seed N] [--runs N] [--setting NAME]
#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>

#include "common/common_utils.h"
#include "content/holes/hole_library.h"
#include "content/holes/match_content.h"
#include "tools/hole_validator.h"
#include "tools/replay_recorder.h"

namespace {

using golf::SettingType;

// The replays of a setting live in one dictionary file named as the game packs it.
std::filesystem::path ReplayFile(const std::filesystem::path& folder, SettingType setting) {
  // Drops the folders of the resource path and keeps its file name, so the files lie directly in
  // the given folder. Recording and validating both come through here and so agree on the name.
  return folder / std::filesystem::path(golf::MatchContent::ReplayResource(setting)).filename();
}

// Returns the exit status: 0 when no problem was found, 1 otherwise. Problems are gathered first
// and printed together at the end.
int Validate(const std::string& replays) {
  std::vector<std::shared_ptr<const golf::HoleDefinition>> all;
  for (SettingType setting : golf::MatchContent::PlayableSettings) {
    auto holes = golf::HoleLibrary::Load(setting);
    std::cout << golf::CommonUtils::GetName(setting) << ": " << holes.size() << " holes\n";
    all.insert(all.end(), holes.begin(), holes.end());
  }
  // The holes of all settings go in together, because a name must be unique across settings and
  // not just within one.
  auto problems = golf::HoleValidator::Validate(all);
  // An empty folder means the option was not given, so the stored replays are left out.
  if (!replays.empty()) {
    for (SettingType setting : golf::MatchContent::PlayableSettings) {
      auto records = golf::RecordsDictionary::LoadFromFile(ReplayFile(replays, setting).string());
      // Each file is checked against the holes of its own setting alone; a run filed under another
      // setting's hole counts as one of a hole that doesn't exist.
      auto more = golf::HoleValidator::ValidateRecords(golf::HoleLibrary::Load(setting), records);
      problems.insert(problems.end(), more.begin(), more.end());
    }
  }
  for (const auto& p : problems) std::cout << p << "\n";
  std::cout << (problems.empty() ? "every hole is sound\n" : std::to_string(problems.size()) + " problems\n");
  return problems.empty() ? 0 : 1;
}

int Record(const std::string& out, const golf::RecordingPlan& plan, const std::string& only) {
  // Creates missing parent folders too and accepts a folder that is already there.
  std::filesystem::create_directories(out);
  for (SettingType setting : golf::MatchContent::PlayableSettings) {
    // An empty name records every playable setting; otherwise the name is compared without regard
    // to case.
    if (!only.empty() && !golf::CommonUtils::EqualsIgnoreCase(only, golf::CommonUtils::GetName(setting))) continue;
    // Recording is slow, so std::endl flushes each line and progress shows at once.
    auto records = golf::ReplayRecorder::Record(golf::HoleLibrary::Load(setting), plan,
                                                [](const std::string& line) { std::cout << line << std::endl; });
    // Written once all runs of the setting are recorded, so an exception during recording leaves
    // this setting's earlier file as it was.
    records.SaveToFile(ReplayFile(out, setting).string());
    std::cout << "wrote " << ReplayFile(out, setting).string() << "\n";
  }
  return 0;
}

}  // namespace

// The exit status is 0 for success, 1 for problems found by validate and 2 for an exception; the
// parser has codes of its own for bad arguments.
int main(int argc, char** argv) {
  CLI::App app{"Authoring tools of the golf game"};
  // Exactly one subcommand must be given, which is why anything other than validate can be taken
  // as record below.
  app.require_subcommand(1);
  std::string replays;
  auto* validate = app.add_subcommand("validate", "check every hole (and the stored replays against them)");
  validate->add_option("--replays", replays, "folder of the replay dictionaries to check");
  std::string out, only;
  golf::RecordingPlan plan;
  auto* record = app.add_subcommand("record", "record the opponents' replays with the bot");
  record->add_option("--out", out, "folder for the replay dictionaries")->required();
  // The options write straight into the plan, so one that is left out keeps the plan's default:
  // seed 1 and 4 runs.
  record->add_option("--seed", plan.seed, "seed of the bots");
  record->add_option("--runs", plan.runsPerStartAndMode, "runs per hole, start position and mode");
  record->add_option("--setting", only, "record one course setting only");
  // This macro returns from main itself on a bad argument or a request for help.
  CLI11_PARSE(app, argc, argv);
  try {
    if (*validate) return Validate(replays);
    return Record(out, plan, only);
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 2;
  }
}
