#pragma once
// What the match controller takes from the content, in one place for the game, the tools and the
// tests: the participant template's authored values, the hole templates of every setting and
// the opponents' recorded runs.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/holes/hole_builder.h"
#include "match/player_prefab.h"
#include "match/records_dictionary.h"
#include "match/setting_levels.h"

namespace golf {

class MatchContent {
 public:
  static constexpr const char* ReplayFolder = "replays/";
  static constexpr SettingType PlayableSettings[] = {SettingType::GreenPark, SettingType::DeathValley,
                                                     SettingType::Winterland};

  // The ball of every participant: the game's radius and gravity on the shared surfaces.
  static PlayerTemplateSettings PlayerSettings();
  // Every playable setting's holes; `dressFor` gives the drawing of a setting's holes (none in
  // tools and headless tests).
  static std::vector<SettingLevels> SettingLevelsList(
      const std::function<HoleDresser(SettingType)>& dressFor = {});
  // The packed replays of every setting ("replays/<Setting>.records") in one dictionary.
  static std::shared_ptr<RecordsDictionary> Records();
  // Adds the records of one replay file. A damaged file is reported as an error and left out
  // whole: its holes are played without opponents, as holes without replays are.
  static void AddRecords(RecordsDictionary& all, std::string_view bytes, const std::string& source);
  // The resource name of a setting's replays.
  static std::string ReplayResource(SettingType setting);
};

}  // namespace golf
