/*
 * Reads every packed hole of a setting and wraps each in a template that builds it on demand.
 */
#include "content/holes/hole_library.h"

#include "common/common_utils.h"
#include "content/holes/hole_file.h"
#include "engine/core/resources.h"

namespace golf {

std::vector<std::shared_ptr<const HoleDefinition>> HoleLibrary::Load(SettingType setting) {
  const std::string folder = ResourceFolder + CommonUtils::GetName(setting) + "/";
  std::vector<std::shared_ptr<const HoleDefinition>> holes;
  for (const std::string& path : engine::Resources::List(folder)) {
    // The path is passed as the source too, so an error names the file that caused it.
    holes.push_back(std::make_shared<const HoleDefinition>(HoleFile::Parse(engine::Resources::LoadBytes(path), path)));
  }
  return holes;
}

std::vector<engine::PrefabRef> HoleLibrary::Templates(SettingType setting, const CourseSurfaces& surfaces,
                                                      const HoleDresser& dress) {
  std::vector<engine::PrefabRef> templates;
  // The list from Load is a temporary that nobody else uses, so its pointers can be moved out.
  for (auto& hole : Load(setting)) templates.push_back(HoleBuilder::MakePrefab(std::move(hole), surfaces, dress));
  return templates;
}

}  // namespace golf
