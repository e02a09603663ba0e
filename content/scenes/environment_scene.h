#pragma once
// The environment scenes of the course settings ("GreenPark", "DeathValley", "Winterland"): the
// sky, the sun and the ambient light, the land and what stands on it around the holes, the main
// camera with the match's two cameras, and the see-through scenery's controller. The holes
// themselves come from the course; the match's HUD is added by `addMatchView`.
#include <functional>

#include "common/setting_type.h"

namespace golf {

class EnvironmentScene {
 public:
  // The land lies under the holes' floors, so water and gaps below a hole show above it.
  static constexpr float LandHeight = -0.6f;
  static constexpr float SkyRadius = 60;

  static void Build(SettingType setting);
  // Registers the three scenes under their settings' names.
  static void RegisterAll(std::function<void(SettingType)> addMatchView = {});
};

}  // namespace golf
