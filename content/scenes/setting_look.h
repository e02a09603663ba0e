#pragma once
// How a course setting looks: the colours of its surfaces, its sky, its light and its fog, and
// what stands around the holes. One place, so the holes and their surroundings agree.
#include "common/setting_type.h"
#include "content/holes/hole_definition.h"
#include "engine/core/math.h"

namespace golf {

struct SettingLook {
  engine::Color ground, green, walls, ice, sand, snow, out, cup;
  engine::Color land;  // the land around the course
  engine::Color skyTop, skyHorizon;
  engine::Color ambient, sun;
  engine::Vector3 sunAngles{50, -35, 0};
  float fogStart = 25, fogEnd = 80;
  // What stands around the course: trees, rocks or pines, in this colour.
  engine::Color decoration, decorationTrunk;
  bool pointedDecoration = false;  // pines and rock spires rather than round crowns
  // The panel behind the standings table, and the HUD's texts over the scene.
  engine::Color hudPanel{0.05f, 0.15f, 0.1f, 0.75f};
  engine::Color hudText = engine::Color::White();

  static const SettingLook& For(SettingType setting);
  engine::Color Surface(HoleSurface surface) const;
};

}  // namespace golf
