/*
 * Holds the colours, sun angles, fog distances and HUD tints of the settings as constant tables,
 * and maps a piece's surface to its colour within one of them. For picks the table, and Surface
 * then answers for each piece that has no colour of its own.
 */
#include "content/scenes/setting_look.h"

namespace golf {

using engine::Color;

// The tables are built on the first call and live until the program ends, so callers may keep the
// reference or a pointer to it, as the hole dresser does.
const SettingLook& SettingLook::For(SettingType setting) {
  // Fields not named here, such as the sun angles and fog distances, keep the struct's defaults,
  // so changing a default changes this look too. Named fields must follow the order of their
  // declaration.
  static const SettingLook greenPark{
      .ground = Color(0.36f, 0.72f, 0.3f), .green = Color(0.42f, 0.8f, 0.36f), .walls = Color(0.62f, 0.42f, 0.24f),
      .ice = Color(0.75f, 0.9f, 1.0f), .sand = Color(0.93f, 0.84f, 0.6f), .snow = Color(0.96f, 0.97f, 1.0f),
      .out = Color(0.2f, 0.45f, 0.8f), .cup = Color(0.05f, 0.08f, 0.05f), .land = Color(0.27f, 0.55f, 0.22f),
      .skyTop = Color(0.3f, 0.55f, 0.92f), .skyHorizon = Color(0.75f, 0.87f, 0.97f), .ambient = Color(0.45f, 0.5f, 0.58f),
      .sun = Color(1.0f, 0.96f, 0.88f), .decoration = Color(0.2f, 0.45f, 0.2f), .decorationTrunk = Color(0.45f, 0.3f, 0.18f)};
  static const SettingLook deathValley{
      .ground = Color(0.83f, 0.62f, 0.38f), .green = Color(0.55f, 0.62f, 0.3f), .walls = Color(0.6f, 0.34f, 0.22f),
      .ice = Color(0.75f, 0.9f, 1.0f), .sand = Color(0.96f, 0.84f, 0.55f), .snow = Color(0.96f, 0.97f, 1.0f),
      .out = Color(0.85f, 0.3f, 0.1f), .cup = Color(0.12f, 0.07f, 0.04f), .land = Color(0.78f, 0.55f, 0.33f),
      .skyTop = Color(0.45f, 0.62f, 0.9f), .skyHorizon = Color(0.98f, 0.84f, 0.66f), .ambient = Color(0.55f, 0.48f, 0.42f),
      .sun = Color(1.0f, 0.9f, 0.75f), .sunAngles = {40, 20, 0}, .fogStart = 30, .fogEnd = 90,
      .decoration = Color(0.66f, 0.38f, 0.24f), .decorationTrunk = Color(0.55f, 0.32f, 0.2f), .pointedDecoration = true,
      .hudPanel = Color(0.22f, 0.1f, 0.05f, 0.75f)};
  // skyHorizon also serves as the fog and camera clear colour, so distant land fades into the sky.
  // Fog is complete at 70 here, against 90 in deathValley.
  static const SettingLook winterland{
      .ground = Color(0.88f, 0.92f, 0.97f), .green = Color(0.55f, 0.75f, 0.6f), .walls = Color(0.45f, 0.55f, 0.7f),
      .ice = Color(0.66f, 0.86f, 0.98f), .sand = Color(0.93f, 0.84f, 0.6f), .snow = Color(1.0f, 1.0f, 1.0f),
      .out = Color(0.3f, 0.45f, 0.65f), .cup = Color(0.06f, 0.08f, 0.12f), .land = Color(0.92f, 0.95f, 1.0f),
      .skyTop = Color(0.42f, 0.55f, 0.78f), .skyHorizon = Color(0.86f, 0.9f, 0.96f), .ambient = Color(0.55f, 0.6f, 0.7f),
      .sun = Color(0.95f, 0.97f, 1.0f), .sunAngles = {35, -50, 0}, .fogStart = 20, .fogEnd = 70,
      .decoration = Color(0.15f, 0.35f, 0.25f), .decorationTrunk = Color(0.35f, 0.25f, 0.18f), .pointedDecoration = true,
      .hudPanel = Color(0.05f, 0.1f, 0.22f, 0.75f), .hudText = Color(0.1f, 0.16f, 0.32f)};
  switch (setting) {
    case SettingType::DeathValley:
      return deathValley;
    case SettingType::Winterland:
      return winterland;
    // Covers GreenPark and any setting without a table of its own.
    default:
      return greenPark;
  }
}

// The cup's green is not a surface: Dress reads that colour directly.
Color SettingLook::Surface(HoleSurface surface) const {
  switch (surface) {
    case HoleSurface::Ground:
      return ground;
    case HoleSurface::Ice:
      return ice;
    case HoleSurface::Walls:
      return walls;
    case HoleSurface::Sand:
      return sand;
    case HoleSurface::Snow:
      return snow;
    case HoleSurface::Out:
      return out;
    case HoleSurface::Scenery:
      // Scenery pieces match the crowns of the trees or rocks around the course, which use the
      // same colour.
      return decoration;
  }
  // Reached only by a value outside the listed surfaces. Without a default case, compilers can
  // warn when a new surface is not handled.
  return ground;
}

}  // namespace golf
