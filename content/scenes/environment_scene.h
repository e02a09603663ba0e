#pragma once
// The environment scenes of the course settings ("GreenPark", "DeathValley", "Winterland"): the
// sky, the sun and the ambient light, the land and what stands on it around the holes, the main
// camera with the match's two cameras, the see-through scenery's controller and the match's
// HUD. The holes themselves come from the course; what the app shows over a match (the results
// view, the pause popup's content) is added by `addMatchView`.
#include <functional>

#include "common/setting_type.h"
#include "match/view/match_hud_layout.h"

namespace golf {

class EnvironmentScene {
 public:
  // The land lies under the holes' floors, so water and gaps below a hole show above it.
  static constexpr float LandHeight = -0.6f;
  static constexpr int DecorationSectors = 8;
  static constexpr float SkyRadius = 60;
  static constexpr float ShadowDistance = 40;
  static constexpr int ShadowResolution = 512;

  using AddMatchView = std::function<void(SettingType, const MatchHudLayout&)>;

  static MatchHudLayout Build(SettingType setting);
  // Registers the three scenes under their settings' names.
  static void RegisterAll(AddMatchView addMatchView = {});
};

}  // namespace golf
