#pragma once
// What the player sees of a hole: every piece drawn from the same triangles the ball rolls on,
// in the setting's colours, the cup with its flag, see-through marks on the scenery that may
// hide the ball, and the camera rig's pivots and points of interest.
#include "content/holes/hole_builder.h"
#include "content/scenes/setting_look.h"

namespace golf {

class HoleDressing {
 public:
  static constexpr float FlagHeight = 1.6f;

  static void Dress(const HoleParts& parts, const SettingLook& look);
  // The dresser for a setting's hole templates.
  static HoleDresser For(SettingType setting);
};

}  // namespace golf
