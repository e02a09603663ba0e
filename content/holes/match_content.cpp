/*
 * Gathers what a match needs from the packed content: the ball's settings, the hole templates of
 * each playable setting and the recorded replays. Ball and holes both take their materials from
 * CourseSurfaces::Shared, which lets the ball recognise what it touches.
 */
#include "content/holes/match_content.h"

#include <span>

#include "common/common_utils.h"
#include "content/holes/course_surfaces.h"
#include "content/holes/hole_library.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "match/ball_level_record.h"

namespace golf {

PlayerTemplateSettings MatchContent::PlayerSettings() {
  const CourseSurfaces& surfaces = CourseSurfaces::Shared();
  PlayerTemplateSettings settings;
  settings.ballRadius = 0.1f;
  settings.gravity = 20;
  settings.ground = surfaces.ground;
  settings.walls = surfaces.walls;
  settings.ice = surfaces.ice;
  settings.sand = surfaces.sand;
  settings.snow = surfaces.snow;
  return settings;
}

std::vector<SettingLevels> MatchContent::SettingLevelsList(const std::function<HoleDresser(SettingType)>& dressFor) {
  std::vector<SettingLevels> list;
  for (SettingType setting : PlayableSettings) {
    // Without a dressFor the templates get an empty dresser and build bare holes.
    list.push_back({setting, HoleLibrary::Templates(setting, CourseSurfaces::Shared(),
                                                    dressFor ? dressFor(setting) : HoleDresser{})});
  }
  return list;
}

std::string MatchContent::ReplayResource(SettingType setting) {
  return ReplayFolder + CommonUtils::GetName(setting) + ".records";
}

std::shared_ptr<RecordsDictionary> MatchContent::Records() {
  auto all = std::make_shared<RecordsDictionary>();
  for (SettingType setting : PlayableSettings) {
    const std::string path = ReplayResource(setting);
    const std::string_view bytes = engine::Resources::LoadBytes(path);
    // A setting without replays is only worth a warning; the others still load.
    if (bytes.empty()) {
      engine::Debug::LogWarning("No replays packed as " + path);
      continue;
    }
    AddRecords(*all, bytes, path);
  }
  return all;
}

void MatchContent::AddRecords(RecordsDictionary& all, std::string_view bytes, const std::string& source) {
  try {
    // The records are read into a dictionary of their own first, so a file that fails here adds
    // nothing to the shared one.
    RecordsDictionary records =
        RecordsDictionary::Deserialize(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    for (const std::string& hole : records.LevelNames()) {
      for (const auto& record : *records.Find(hole)) all.AddRecord(hole, record);
    }
  } catch (const RecordsFormatError& e) {
    // Only a format error is handled here: that one file is dropped and Records goes on with the
    // next setting.
    engine::Debug::LogError("Replays " + source + " left out: " + e.what());
  }
}

}  // namespace golf
