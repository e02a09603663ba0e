#pragma once
// The holes packed into the game ("holes/<setting>/<name>.json"), read and turned into the
// hole templates of a course setting.
#include <memory>
#include <vector>

#include "common/setting_type.h"
#include "content/holes/hole_builder.h"
#include "content/holes/hole_definition.h"

namespace golf {

class HoleLibrary {
 public:
  static constexpr const char* ResourceFolder = "holes/";

  // Every hole of the setting, in the order of their file names. Throws HoleFileError when a
  // packed file cannot be read: a broken hole is a broken build, never a hole left out.
  static std::vector<std::shared_ptr<const HoleDefinition>> Load(SettingType setting);
  static std::vector<engine::PrefabRef> Templates(SettingType setting, const CourseSurfaces& surfaces,
                                                  const HoleDresser& dress = {});
};

}  // namespace golf
